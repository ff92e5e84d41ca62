#include "OrderMail.h"
#include "orders/OrderStore.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kMailbox = QStringLiteral("jane@pop.shop.test:110");

// The first row of a query on the store's own connection.
QVariantList sqlRow(const OrderStore& store, const QString& sql) {
    QSqlQuery query(QSqlDatabase::database(store.connectionName()));
    if (!query.exec(sql) || !query.next())
        return {QStringLiteral("<no row>")};
    QVariantList row;
    for (int i = 0; i < query.record().count(); ++i)
        row << query.value(i);
    return row;
}

OrderMessage sampleOrder() {
    return OrderMessage(OrderMail().text());
}

} // namespace

class TestOrderStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void storesAnOrderWithItsItems();
    void storesAllOrNothing();
    void keepsWhatCannotBeRead();
    void remembersTakenMessagesAcrossOpens();
    void opensByConnectionSetting_data();
    void opensByConnectionSetting();

private:
    QString path() const { return m_dir->filePath("orders.sqlite"); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestOrderStore::init() {
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestOrderStore::storesAnOrderWithItsItems() {
    OrderStore store;
    QVERIFY(store.open(path()));
    const OrderStore::Result result = store.store(sampleOrder(), {}, {}, QDate(2024, 5, 7));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.orderId, 1);
    const StoredOrder order = store.orders()->value(0);
    QCOMPARE(order.values.mid(0, 4),
             QStringList({"1", " Jane Buyer <jane@shop.test>", "2024-05-07", "Jim Buyer"}));
    QCOMPARE(order.values[OrderStore::orderColumns().indexOf("Total")], "97.47");
    QCOMPARE(order.details, QList<QStringList>({{"1", "A1 ", "2", "5.00", "10.00"},
                                                {"1", "B7 ", "1", "72.00", "72.00"}}));
    // Money is held in whole cents, never as a floating-point number.
    QCOMPARE(sqlRow(store, "SELECT typeof(Total), Total, typeof(Price) FROM Orders, "
                           "\"Order Details\""),
             QVariantList({"integer", 9747, "integer"}));
    // Orders that cannot be read are reported, not listed as none.
    sqlRow(store, "DROP TABLE Orders");
    const auto unread = store.orders();
    QVERIFY(!unread);
    QVERIFY2(unread.error().contains("no such table"), qPrintable(unread.error()));
}

void TestOrderStore::storesAllOrNothing() {
    OrderStore store;
    QVERIFY(store.open(path()));
    sqlRow(store, "CREATE TRIGGER refuse BEFORE INSERT ON \"Order Details\" "
                  "BEGIN SELECT RAISE(ABORT, 'detail refused'); END");
    const OrderStore::Result refused = store.store(sampleOrder(), kMailbox, "uid-1");
    QVERIFY2(refused.error.contains("detail refused"), qPrintable(refused.error));
    QCOMPARE(store.orderCount(), 0);
    QVERIFY(!store.hasTaken(kMailbox, "uid-1"));
    sqlRow(store, "DROP TRIGGER refuse");
    QCOMPARE(store.store(sampleOrder(), kMailbox, "uid-1").orderId, 1);
    QCOMPARE(store.orders()->value(0).details.size(), 2);
}

// Nothing a shopper types stops the intake: what cannot be read as money
// is stored empty, a quantity is stored whole.
void TestOrderStore::keepsWhatCannotBeRead() {
    OrderMail mail;
    mail.set("V1", QString()).set("T2", "NaN.aN").set("CCNumber", "'); DROP TABLE Orders; --");
    mail.items = {OrderMail::item("Z9", "70000", "1.00", "70000.00")};
    OrderStore store;
    QVERIFY(store.open(path()));
    QVERIFY(store.store(OrderMessage(mail.text())).ok());
    QCOMPARE(sqlRow(store, "SELECT ShippingCost IS NULL, SalesTax IS NULL, ShippingMethodID IS "
                           "NULL, ShippingMethodID, CCNumber FROM Orders"),
             QVariantList({1, 1, 0, "", "'); DROP TABLE Orders; --"}));
    QCOMPARE(sqlRow(store, "SELECT Quantity, LineTotal FROM \"Order Details\""),
             QVariantList({70000, 7000000}));
}

void TestOrderStore::remembersTakenMessagesAcrossOpens() {
    QString connection;
    {
        OrderStore first;
        QVERIFY(first.open(path()));
        connection = first.connectionName();
        QVERIFY(first.store(sampleOrder(), kMailbox, "uid-1").ok());
        QVERIFY(!first.store(sampleOrder(), kMailbox, "uid-1").ok());
        QVERIFY(first.rememberNotAnOrder(kMailbox, "uid-2"));
        QVERIFY(first.rememberNotAnOrder(kMailbox, "uid-2"));
    }
    QVERIFY(!QSqlDatabase::contains(connection));
    OrderStore second;
    QVERIFY(second.open(path()));
    QVERIFY(second.hasTaken(kMailbox, "uid-1") && second.hasTaken(kMailbox, "uid-2"));
    QVERIFY(!second.hasTaken("jim@pop.shop.test:110", "uid-1"));
    QVERIFY(!second.hasTaken(kMailbox, "uid-3"));
    OrderMail mail;
    mail.items = {OrderMail::item("C3", "4", "1.25", "5.00")};
    QCOMPARE(second.store(OrderMessage(mail.text())).orderId, 2);
    const QList<StoredOrder> orders = *second.orders();
    QCOMPARE(orders.size(), 2);
    QCOMPARE(orders[0].details, QList<QStringList>({{"2", "C3 ", "4", "1.25", "5.00"}}));
    QCOMPARE(orders[1].details.size(), 2);
}

void TestOrderStore::opensByConnectionSetting_data() {
    QTest::addColumn<QString>("setting"); // <dir>: the test's folder
    QTest::addColumn<QString>("file");    // the file it makes, empty when it fails
    QTest::addColumn<QString>("error");   // part of the error when it fails
    QTest::newRow("path in a new folder")
        << "<dir>/a/b/orders.sqlite" << QString("a/b/orders.sqlite") << QString();
    QTest::newRow("sqlite address")
        << "qsqlite:///<dir>/shop.db" << QString("shop.db") << QString();
    QTest::newRow("unknown driver")
        << "qnosuch://me:secret@db.test:1/shop" << QString() << QString("QNOSUCH");
    QTest::newRow("folder blocked by a file")
        << "<dir>/taken/orders.sqlite" << QString()
        << QString("<dir>/taken/orders.sqlite: its folder <dir>/taken cannot be made");
}

void TestOrderStore::opensByConnectionSetting() {
    QFETCH(QString, setting);
    QFETCH(QString, file);
    QFETCH(QString, error);
    QFile taken(m_dir->filePath("taken"));
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.close();
    OrderStore store;
    const Status opened = store.open(setting.replace("<dir>", m_dir->path()));
    const QString why = opened.error();
    QCOMPARE(opened.ok(), !file.isEmpty());
    QCOMPARE(store.isOpen(), !file.isEmpty());
    if (file.isEmpty())
        QVERIFY2(why.contains(error.replace("<dir>", m_dir->path())), qPrintable(why));
    else
        QVERIFY(QFile::exists(m_dir->filePath(file)));
}

QTEST_GUILESS_MAIN(TestOrderStore)
#include "test_order_store.moc"
