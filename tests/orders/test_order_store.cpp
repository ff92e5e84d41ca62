#include "OrderMail.h"
#include "orders/OrderIntake.h"
#include "orders/OrderStore.h"
#include "support/ExpectedFile.h"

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
    QVariantList row;
    for (int i = 0; query.exec(sql) && query.next() && i < query.record().count(); ++i)
        row << query.value(i);
    return row;
}

QString orderText(const char* id = nullptr) {
    OrderMail mail;
    if (id)
        mail.items = {OrderMail::item(id, "4", "1.25", "5.00")};
    return mail.text();
}

} // namespace

class TestOrderStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_store.reset(); }
    void storesAnOrderInCents();
    void storesAllOrNothing();
    void keepsWhatCannotBeRead();
    void takesAMailboxMessageOnce();
    void showsEachOrderTakenIn();
    void opensByConnectionSetting_data();
    void opensByConnectionSetting();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<OrderStore> m_store;
};

void TestOrderStore::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_store = std::make_unique<OrderStore>();
    QVERIFY(m_store->open(OrderStore::defaultPath(m_dir->path())));
}

void TestOrderStore::storesAnOrderInCents() {
    const auto result = m_store->store(OrderMessage(orderText()), {}, {}, QDate(2024, 5, 7));
    QVERIFY2(result.ok(), qPrintable(result.error));
    const StoredOrder order = m_store->orders()->value(0);
    QCOMPARE(order.values.mid(0, 4),
             QStringList({"1", " Jane Buyer <jane@shop.test>", "2024-05-07", "Jim Buyer"}));
    QCOMPARE(order.values[OrderStore::orderColumns().indexOf("Total")], "97.47");
    QCOMPARE(order.details, QList<QStringList>({{"1", "A1 ", "2", "5.00", "10.00"},
                                                {"1", "B7 ", "1", "72.00", "72.00"}}));
    // Money is held in whole cents, never as a floating-point number.
    QCOMPARE(sqlRow(*m_store, "SELECT typeof(Total), Total, typeof(Price) FROM Orders, "
                              "\"Order Details\""),
             QVariantList({"integer", 9747, "integer"}));
    // Orders that cannot be read are reported, not listed as none.
    sqlRow(*m_store, "DROP TABLE Orders");
    const auto unread = m_store->orders();
    QVERIFY(!unread);
    QVERIFY2(unread.error().contains("no such table"), qPrintable(unread.error()));
}

// An order whose items cannot be stored is reported and leaves neither
// the order nor the message's mark behind, so a later fetch takes it in.
void TestOrderStore::storesAllOrNothing() {
    sqlRow(*m_store, "CREATE TRIGGER refuse BEFORE INSERT ON \"Order Details\" "
                     "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    OrderIntake intake(*m_store);
    const OrderIntake::Result result = intake.take(orderText(), kMailbox, "uid-1");
    QCOMPARE(result.outcome, OrderIntake::Outcome::Failed);
    QVERIFY2(result.error.contains("disk full"), qPrintable(result.error));
    QVERIFY(intake.log().isEmpty() && intake.orderLines().isEmpty() && intake.counter().isEmpty());
    QCOMPARE(m_store->orderCount(), 0);
    QVERIFY(!m_store->hasTaken(kMailbox, "uid-1"));
    sqlRow(*m_store, "DROP TRIGGER refuse");
    QCOMPARE(intake.take(orderText(), kMailbox, "uid-1").orderId, 1);
    QCOMPARE(m_store->orders()->value(0).details.size(), 2);
}

// Nothing a shopper types stops the intake: what cannot be read as money
// is stored empty, a quantity is stored whole, text stays text.
void TestOrderStore::keepsWhatCannotBeRead() {
    OrderMail mail;
    mail.set("V1", QString()).set("T2", "NaN.aN").set("CCNumber", "'); DROP TABLE Orders; --");
    mail.items = {OrderMail::item("Z9", "70000", "1.00", "70000.00")};
    QVERIFY(m_store->store(OrderMessage(mail.text())).ok());
    QCOMPARE(sqlRow(*m_store, "SELECT ShippingCost IS NULL, SalesTax IS NULL, ShippingMethodID "
                              "IS NULL, ShippingMethodID, CCNumber FROM Orders"),
             QVariantList({1, 1, 0, "", "'); DROP TABLE Orders; --"}));
    QCOMPARE(sqlRow(*m_store, "SELECT Quantity, LineTotal FROM \"Order Details\""),
             QVariantList({70000, 7000000}));
}

// Fetching again without deleting on the server adds nothing, also after
// the store was opened anew; a message read from a file has no id and is
// taken each time.
void TestOrderStore::takesAMailboxMessageOnce() {
    using Outcome = OrderIntake::Outcome;
    OrderMail other;
    other.subjectLine = "Subject: online order";
    {
        OrderIntake intake(*m_store);
        QCOMPARE(intake.take(orderText(), kMailbox, "uid-1").outcome, Outcome::Stored);
        QCOMPARE(intake.take(other.text(), kMailbox, "uid-2").outcome, Outcome::NotAnOrder);
        const QString log = intake.log();
        for (const char* uid : {"uid-1", "uid-2"})
            QCOMPARE(intake.take(orderText(), kMailbox, uid).outcome, Outcome::AlreadyTaken);
        QCOMPARE(intake.log(), log);
    }
    // The store's database connection goes with it.
    const QString connection = m_store->connectionName();
    m_store = std::make_unique<OrderStore>();
    QVERIFY(!QSqlDatabase::contains(connection));
    QVERIFY(m_store->open(m_dir->filePath("orders.sqlite")));
    OrderIntake intake(*m_store);
    QCOMPARE(intake.take(orderText(), kMailbox, "uid-1").outcome, Outcome::AlreadyTaken);
    QCOMPARE(intake.take(other.text(), kMailbox, "uid-2").outcome, Outcome::AlreadyTaken);
    QCOMPARE(intake.take(orderText("C3"), "jim@pop.shop.test:110", "uid-1").orderId, 2);
    QCOMPARE(intake.take(orderText("C3")).orderId, 3);
    QCOMPARE(m_store->orders()->value(0).details,
             QList<QStringList>({{"3", "C3 ", "4", "1.25", "5.00"}}));
    QCOMPARE(intake.orderLines().size(), 3 + 3);
    QCOMPARE(intake.counter(), " 4");
}

void TestOrderStore::showsEachOrderTakenIn() {
    OrderIntake intake(*m_store);
    QCOMPARE(intake.take(orderText()).orderId, 1);
    const QByteArray log = intake.log().toUtf8();
    const QByteArray expected = expectedFile("orders/expected/order_log.txt");
    QVERIFY2(log == expected, firstDifference(log, expected).constData());
    QCOMPARE(intake.orderLines(), QStringList({"A1 ^ 2 ^ 5.00 ^ 10.00^", "B7 ^ 1 ^ 72.00 ^ 72.00^",
                                               "", " Total Price : $$$ 97.47"}));
    QCOMPARE(intake.counter(), " 2");
}

void TestOrderStore::opensByConnectionSetting_data() {
    QTest::addColumn<QString>("setting"); // <dir>: the test's folder
    QTest::addColumn<QString>("file");    // the file it makes, empty when it fails
    QTest::addColumn<QString>("error");   // part of the error when it fails
    QTest::newRow("path in a new folder") << "<dir>/a/b/orders.sqlite"
                                          << "a/b/orders.sqlite"
                                          << "";
    QTest::newRow("sqlite address") << "qsqlite:///<dir>/shop.db"
                                    << "shop.db"
                                    << "";
    QTest::newRow("unknown driver") << "qnosuch://me:secret@db.test:1/shop"
                                    << ""
                                    << "QNOSUCH";
    QTest::newRow("folder blocked by a file")
        << "<dir>/orders.sqlite/x.sqlite"
        << ""
        << "<dir>/orders.sqlite/x.sqlite: its folder <dir>/orders.sqlite cannot be made";
}

void TestOrderStore::opensByConnectionSetting() {
    QFETCH(QString, setting);
    QFETCH(QString, file);
    QFETCH(QString, error);
    OrderStore store;
    const Status opened = store.open(setting.replace("<dir>", m_dir->path()));
    const QString why = opened.error();
    QCOMPARE(opened.ok(), !file.isEmpty());
    QCOMPARE(store.isOpen(), !file.isEmpty());
    QVERIFY2(why.contains(error.replace("<dir>", m_dir->path())), qPrintable(why));
    QVERIFY(file.isEmpty() || QFile::exists(m_dir->filePath(file)));
}

QTEST_GUILESS_MAIN(TestOrderStore)
#include "test_order_store.moc"
