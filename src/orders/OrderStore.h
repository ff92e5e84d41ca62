#pragma once

#include "orders/OrderMessage.h"
#include "orders/OrderSchema.h"
#include "platform/Expected.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QSqlDatabase;

// An order as the store holds it, for listings: the column texts in the
// order of OrderStore::orderColumns() and one row per detail in the order
// of OrderStore::detailColumns(). Money reads "12.34", a date
// "2024-05-01"; an empty (NULL) value reads as empty text.
struct StoredOrder {
    int orderId = 0;
    QStringList values;
    QList<QStringList> details;
};

// The order database: the tables `Orders` and `Order Details`, and
// `TakenMessages`, which remembers each message taken in by its mailbox and
// its unique id there, so a message fetched again is not taken twice.
//
// Any QtSql database will do: by default a SQLite file, or a PostgreSQL
// database that several machines fill at once. The tables are made and
// brought up to date when the store is opened (OrderSchema). Money columns
// (ShippingCost, SalesTax, Total, Price, LineTotal) hold whole cents in a
// 64-bit integer column, so amounts are exact on every database (SQLite
// has no exact decimal type); an amount that cannot be read is stored as
// NULL. Quantity is a 64-bit integer, OrderDate a DATE, OrderID the
// database's own automatic number, every other column text.
//
// Each store has a connection of its own, removed when the store goes.
class OrderStore {
public:
    OrderStore();
    ~OrderStore();
    OrderStore(const OrderStore&) = delete;
    OrderStore& operator=(const OrderStore&) = delete;

    // The order database of a home folder when no other is set.
    static QString defaultPath(const QString& homeFolder);

    // Opens the database that `connection` names and makes or migrates its
    // tables. A plain path is a SQLite file (its folder is created);
    // "driver://user:password@host:port/database?option=value" names any
    // QtSql driver (qsqlite, qpsql, qmysql, qodbc, ...), with the user,
    // password, host, port and options as needed ("qsqlite:///orders.db" is
    // a relative file, "qsqlite:////var/orders.db" an absolute one);
    // "postgresql://" is PostgreSQL's. A `password` given replaces the
    // address's; with none, PostgreSQL also looks in ~/.pgpass. A failure
    // says why it cannot be opened: for a database server, an unreachable
    // server, a refused login or a missing database in plain words. An
    // older `schemaVersion` leaves a new database as an older program
    // made it.
    Expected<void> open(const QString& connection, const QString& password = {},
                        int schemaVersion = OrderSchema::kCurrentVersion);
    bool isOpen() const;

    // Whose password an address needs: a database server's ("host:port/
    // database") and the user the address names. Nothing for a SQLite file
    // or an address without a user.
    struct ServerLogin {
        QString server;
        QString user;
        bool passwordInAddress = false;
    };
    static std::optional<ServerLogin> serverLogin(const QString& connection);
    // The QSqlDatabase connection of this store, for a table view.
    const QString& connectionName() const { return m_connectionName; }

    struct Result {
        int orderId = 0; // the new order's OrderID
        QString error;   // why nothing was stored; empty on success
        // Another intake stored the message meanwhile; nothing was stored.
        bool takenBefore = false;
        // The database server went away; nothing more can be stored.
        bool connectionLost = false;
        bool ok() const { return error.isEmpty() && !takenBefore; }
    };
    // Stores the order of `message`, its detail rows and, when `uid` is
    // given, that the message was taken from `mailbox`: all of it in one
    // transaction, or nothing. Several intakes may store at once: a
    // message stored by another one in the meantime is not stored again
    // (takenBefore).
    Result store(const OrderMessage& message, const QString& mailbox = {}, const QString& uid = {},
                 const QDate& orderDate = QDate::currentDate());
    // Remembers a message that is not an order, so it is not read again:
    // true, or false when it was remembered before (by another intake too).
    Expected<bool> rememberNotAnOrder(const QString& mailbox, const QString& uid);
    bool hasTaken(const QString& mailbox, const QString& uid) const;

    int orderCount() const;
    // Every order with its detail rows, newest first; a failure when they
    // cannot be read.
    Expected<QList<StoredOrder>> orders() const;
    static QStringList orderColumns();
    // The `Orders` columns that hold text as the message gave it.
    static QStringList textColumns();
    static QStringList detailColumns();

private:
    static void useWriteAheadLog(QSqlDatabase& db);
    bool connectionLost() const;
    Result failed(const QString& mailbox, const QString& uid, const QString& words) const;
    QSqlDatabase database() const;
    void closeConnection();
    Expected<int> insertAll(QSqlDatabase& db, const OrderMessage& message, const QString& mailbox,
                            const QString& uid, const QDate& orderDate);
    Expected<int> insertOrder(QSqlDatabase& db, const OrderMessage& message,
                              const QDate& orderDate);
    Expected<void> insertDetails(QSqlDatabase& db, int orderId, const OrderMessage& message);
    Expected<void> insertTaken(QSqlDatabase& db, const QString& mailbox, const QString& uid,
                               const QVariant& orderId);
    QHash<int, QList<QStringList>> detailRows() const;

    QString m_connectionName;
    QString m_serverName; // "host:port/database" of a database server
};
