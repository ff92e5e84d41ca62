#pragma once

#include "orders/OrderMessage.h"
#include "platform/Fallible.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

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
// Any QtSql database will do; by default a SQLite file. The tables are
// created when missing. Money columns (ShippingCost, SalesTax, Total,
// Price, LineTotal) hold whole cents in a 64-bit integer column, so amounts
// are exact on every database (SQLite has no exact decimal type); an
// amount that cannot be read is stored as NULL. Quantity is a 64-bit
// integer, OrderDate a DATE, OrderID the database's own automatic number,
// every other column text.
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

    // Opens the database that `connection` names and creates its missing
    // tables. A plain path is a SQLite file (its folder is created);
    // "driver://user:password@host:port/database?option=value" names any
    // QtSql driver (qsqlite, qpsql, qmysql, qodbc, ...), with the user,
    // password, host, port and options as needed ("qsqlite:///orders.db" is
    // a relative file, "qsqlite:////var/orders.db" an absolute one). A
    // failure says why it cannot be opened.
    Status open(const QString& connection);
    bool isOpen() const;
    // The QSqlDatabase connection of this store, for a table view.
    const QString& connectionName() const { return m_connectionName; }

    struct Result {
        int orderId = 0; // the new order's OrderID
        QString error;   // why nothing was stored; empty on success
        bool ok() const { return error.isEmpty(); }
    };
    // Stores the order of `message`, its detail rows and, when `uid` is
    // given, that the message was taken from `mailbox`: all of it in one
    // transaction, or nothing.
    Result store(const OrderMessage& message, const QString& mailbox = {}, const QString& uid = {},
                 const QDate& orderDate = QDate::currentDate());
    // Remembers a message that is not an order, so it is not read again.
    Status rememberNotAnOrder(const QString& mailbox, const QString& uid);
    bool hasTaken(const QString& mailbox, const QString& uid) const;

    int orderCount() const;
    // Every order with its detail rows, newest first; a failure when they
    // cannot be read.
    Fallible<QList<StoredOrder>> orders() const;
    static QStringList orderColumns();
    // The `Orders` columns that hold text as the message gave it.
    static QStringList textColumns();
    static QStringList detailColumns();

private:
    static void useWriteAheadLog(QSqlDatabase& db);
    QSqlDatabase database() const;
    void closeConnection();
    bool insertOrder(QSqlDatabase& db, const OrderMessage& message, const QDate& orderDate,
                     int* orderId, QString* error);
    bool insertDetails(QSqlDatabase& db, int orderId, const OrderMessage& message, QString* error);
    bool insertTaken(QSqlDatabase& db, const QString& mailbox, const QString& uid,
                     const QVariant& orderId, QString* error);
    QHash<int, QList<QStringList>> detailRows() const;

    QString m_connectionName;
};
