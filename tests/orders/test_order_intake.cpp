// Order mails read, stored and shown as they are taken in.

#include "OrderMail.h"
#include "orders/DatabaseAddress.h"
#include "orders/OrderController.h"
#include "orders/OrderIntake.h"
#include "orders/OrderMessage.h"
#include "orders/OrderStore.h"
#include "orders/RecentEntries.h"
#include "support/ExpectedFile.h"
#include "support/PostgresFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/ServerRequired.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

// A database server that will not encrypt and asks for the password in
// clear, as a machine in the middle would. It answers one connection on
// 127.0.0.1, on a thread of its own, and keeps every byte the client sends.
class DecliningServer : public QThread {
public:
    DecliningServer() {
        start();
        m_listening.acquire();
    }
    ~DecliningServer() override { wait(); }
    quint16 port() const { return m_port; }
    // What the client sent, once the conversation is over.
    QByteArray finish() {
        wait();
        return m_received;
    }

private:
    // A request for encryption is declined ("N"); anything else is answered
    // by asking for the password in clear. A server nobody came to stops
    // waiting.
    void run() override {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        m_port = server.serverPort();
        m_listening.release();
        if (!server.waitForNewConnection(10000))
            return;
        QTcpSocket* client = server.nextPendingConnection();
        static const QByteArray kSslRequest("\0\0\0\x08\x04\xd2\x16\x2f", 8);
        static const QByteArray kAskClearPassword("R\0\0\0\x08\0\0\0\x03", 9);
        while (client->waitForReadyRead(5000)) {
            m_received += client->readAll();
            client->write(m_received == kSslRequest ? QByteArray("N") : kAskClearPassword);
            client->waitForBytesWritten(5000);
        }
    }

    QSemaphore m_listening;
    quint16 m_port = 0;
    QByteArray m_received;
};

// Cents of an amount, -1 for none, for compact comparisons.
qint64 centsOf(const std::optional<Money>& money) {
    return money ? money->cents() : -1;
}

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
    return (id ? OrderMail::of(id) : OrderMail()).text();
}

} // namespace

class TestOrderIntake : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Amounts as the order pages write them, held in whole cents and written
    // back with two decimals; -1: the text cannot be read as money.
    void money() {
        for (const auto& [text, cents, written] :
             {std::tuple<QString, qint64, QString>{"$ 7.75", 775, "7.75"},
              {"0.5", 50, "0.50"},
              {"-20", -2000, "-20.00"},
              {"123456789012345.67", 12345678901234567, "123456789012345.67"},
              {"", -1, ""},
              {"NaN.aN", -1, ""},
              {"7.755", -1, ""},
              {"1234567890123456.00", -1, ""}}) {
            const std::optional<Money> money = Money::fromText(text);
            QCOMPARE(centsOf(money), cents);
            QCOMPARE(money ? money->toText() : QString(), written);
        }
    }

    // A field's value runs from its first occurrence, letter case ignored, to
    // the next CR LF; a message is an order when its subject holds "Online
    // Order" in that letter case.
    void fieldsAndSubject() {
        QCOMPARE(OrderMessage::fieldValue("x\r\nNameB=Ann Lee\r\nNameB=Bo\r\n", "NameB="),
                 "Ann Lee");
        QCOMPARE(OrderMessage::fieldValue("XNAMEB=Ann\nLee", "NameB="), "Ann\nLee");
        QCOMPARE(OrderMessage::fieldValue("NameS=Ann\r\n", "NameB="), "");
        for (const auto& [subject, isOrder] : {std::pair{"SUBJECT: Re: Online Order 5", true},
                                               std::pair{"Subject: online order", false}}) {
            OrderMail mail;
            mail.subjectLine = subject;
            mail.fromLine = "FROM:J";
            QCOMPARE(OrderMessage(mail.text()).isOrder(), isOrder);
            QCOMPARE(OrderMessage(mail.text()).orderColumns().value(0).text, "J");
        }
    }

    // One address column fills both; "filename=" in the header is no name. (A
    // mail with both columns is compared whole in the order list the orders
    // command writes.)
    void oneAddressColumnFillsBoth() {
        OrderMail plain = OrderMail::plainPage().set("AMOUNT", "$$$ 12.34");
        plain.fromLine += "\r\nContent-Disposition: inline; filename=order.txt";
        QStringList actual; // "#cents" after an amount
        for (const OrderColumn& column : OrderMessage(plain.text()).orderColumns())
            actual << column.name + '=' + column.text +
                          (column.amount() ? '#' + QString::number(centsOf(column.amount())) : "");
        QCOMPARE((actual.join('\n') + '\n').toUtf8(),
                 expectedFile("orders/expected/plain_page_columns.txt", false));
    }

    // The first line end is looked for from the third character on; empty
    // lines and notes give no item, unreadable numbers none. Without
    // "AMOUNT=" the description runs to the end; without "DESCRIPTION="
    // there is none.
    void itemLines() {
        OrderMail mail;
        mail.items.clear();
        const QString total = QStringLiteral("\r\n Total Price : $$$ 97.47");
        QCOMPARE(OrderMessage(mail.text()).descriptionLines(), QStringList{total});
        QVERIFY(OrderMessage(mail.text()).orderLines().isEmpty());
        mail.items = {OrderMail::item("Q", "two", "NaN.aN", ""), "note",
                      OrderMail::item("A1", "2", "5.00", "10.00"), "",
                      OrderMail::item("B7", "1", "72.00", "72.00")};
        QStringList actual;
        for (const OrderLine& line : OrderMessage(mail.text()).orderLines())
            actual << QStringLiteral("%1|%2|%3|%4")
                          .arg(line.productId)
                          .arg(line.quantity.value_or(-1))
                          .arg(centsOf(line.price))
                          .arg(centsOf(line.lineTotal));
        QCOMPARE(actual, QStringList({"Q |-1|-1|-1", "A1 |2|500|1000"}));
        QVERIFY(OrderMessage(mail.set("AMOUNT", QString()).text())
                    .description()
                    .endsWith("B1=Submit\r\nNote=Special Instructions :\r\n\r\n"));
        QVERIFY(
            OrderMessage(mail.text().replace("DESCRIPTION=", "D=")).descriptionLines().isEmpty());
    }

    // The last method button that names its method gives the method and its
    // charge.
    void shippingMethod() {
        for (const auto& [buttons, method, cost] :
             {std::tuple<QStringList, QString, QString>{{"V4", "Priority"}, "Priority", "$ 22.40"},
              {{"V1", "Saver", "V3", "Standard"}, "Standard", "$ 20.70"},
              {{"V2", "Saver"}, "", ""}}) {
            OrderMail mail;
            mail.set("V1", QString());
            for (qsizetype i = 0; i < buttons.size(); i += 2)
                mail.set(buttons[i], buttons[i + 1]);
            const OrderMessage message(mail.text());
            QCOMPARE(message.shippingMethod(), method);
            QCOMPARE(message.shippingCost(), cost);
        }
    }

    // The newest entries are kept within both bounds (here 3 entries of 10
    // characters), the newest one however long, and the others counted as
    // let go. A view that has shown the first two entries ever added is
    // given the kept ones after them.
    void keepsTheNewestEntries_data() {
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QStringList>("afterTwo");
        QTest::newRow("within") << QStringList{"a", "bb", "c"} << QStringList{"a", "bb", "c"}
                                << QStringList{"c"};
        QTest::newRow("too many") << QStringList{"a", "b", "c", "d"} << QStringList{"b", "c", "d"}
                                  << QStringList{"c", "d"};
        QTest::newRow("too long") << QStringList{"aaaa", "bbbb", "cccc"}
                                  << QStringList{"bbbb", "cccc"} << QStringList{"cccc"};
        QTest::newRow("newest alone too long")
            << QStringList{"a", "bb", "ccccccccccc"} << QStringList{"ccccccccccc"}
            << QStringList{"ccccccccccc"};
        QTest::newRow("view far behind")
            << QStringList{"a", "b", "c", "d", "e", "f"} << QStringList{"d", "e", "f"}
            << QStringList{"d", "e", "f"};
    }
    void keepsTheNewestEntries() {
        QFETCH(QStringList, added);
        QFETCH(QStringList, kept);
        QFETCH(QStringList, afterTwo);
        RecentEntries entries(3, 10);
        for (const QString& entry : added)
            entries.add(entry);
        QCOMPARE(entries.entries(), kept);
        QCOMPARE(entries.dropped(), added.size() - kept.size());
        QCOMPARE(entries.addedAfter(2), afterTwo);
    }

    void initTestCase() {
        QVERIFY2(!PostgresFixture::missing().isEmpty() || m_postgres.start(),
                 qPrintable(m_postgres.error()));
    }

    // The rows of the tests below that take a data table run on a SQLite
    // file and on a PostgreSQL server.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<OrderStore>();
        m_setting = OrderStore::defaultPath(m_dir->path());
        m_password.clear();
        if (QTest::currentDataTag() == QByteArray("postgresql")) {
            QUILLMART_REQUIRE_SERVER(PostgresFixture::missing());
            QVERIFY2(m_postgres.createDatabase("orders"), qPrintable(m_postgres.error()));
            m_setting = m_postgres.url("orders");
            m_password = m_postgres.password();
        }
        const Expected<void> opened = m_store->open(m_setting, m_password);
        QVERIFY2(opened, qPrintable(opened.error()));
    }

    // The log shows each order taken in; the order is stored in whole cents,
    // never as a floating-point number.
    void storesAndShowsAnOrder() {
        OrderIntake intake(*m_store);
        QCOMPARE(intake.take(orderText()).orderId, 1);
        const QByteArray log = intake.log().entries().join(QString()).toUtf8();
        const QByteArray expected = expectedFile("orders/expected/order_log.txt");
        QVERIFY2(log == expected, firstDifference(log, expected).constData());
        QCOMPARE(m_store->orders()->value(0).details,
                 QList<QStringList>(
                     {{"1", "A1 ", "2", "5.00", "10.00"}, {"1", "B7 ", "1", "72.00", "72.00"}}));
        QCOMPARE(sqlRow(*m_store, "SELECT typeof(Total), Total, typeof(Price) FROM Orders, "
                                  "\"Order Details\""),
                 QVariantList({"integer", 9747, "integer"}));
        // Orders that cannot be read are reported, not listed as none.
        sqlRow(*m_store, "DROP TABLE Orders");
        const auto unread = m_store->orders();
        QVERIFY2(!unread && unread.error().contains("no such table"), qPrintable(unread.error()));
    }

    // A description longer than any real order's is refused, and nothing of
    // the order is stored; one just within the limits is taken in. (Too
    // many item lines: the fetch's summary names such a message.)
    void refusesAnOverlongDescription_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("1000 items, the empty line and the total line")
            << OrderMail::of("A1", 1000).text() << "";
        OrderMail mail = OrderMail::of("A1", 999);
        mail.items += QStringList{"", "one line too many"};
        QTest::newRow("a line more")
            << mail.text() << "its order description has more than 1002 lines";
        mail = OrderMail();
        const qsizetype fill = 200000 - OrderMessage(mail.text()).description().size();
        mail.items.first().prepend(QString(fill, 'A'));
        QTest::newRow("200000 characters") << mail.text() << "";
        mail.items.first().prepend('A');
        QTest::newRow("a character more")
            << mail.text() << "its order description has more than 200000 characters";
    }
    void refusesAnOverlongDescription() {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QCOMPARE(OrderIntake(*m_store).take(text).error, error);
        QCOMPARE(m_store->orderCount(), error.isEmpty() ? 1 : 0);
    }

    // An order whose items cannot be stored is reported and leaves neither
    // the order nor the message's mark behind, so a later fetch takes it in.
    void storesAllOrNothing_data() { bothDatabases(); }
    void storesAllOrNothing() {
        sqlRow(*m_store, "ALTER TABLE \"Order Details\" RENAME TO \"Held Details\"");
        OrderIntake intake(*m_store);
        const OrderIntake::Result result = intake.take(orderText(), kMailbox, "uid-1");
        QCOMPARE(result.outcome, OrderIntake::Outcome::Failed);
        QVERIFY2(result.error.contains("Order Details"), qPrintable(result.error));
        QVERIFY(intake.log().isEmpty() && intake.orderLines().isEmpty() &&
                intake.counter().isEmpty());
        QVERIFY(m_store->orderCount() == 0 && !m_store->hasTaken(kMailbox, "uid-1"));
        sqlRow(*m_store, "ALTER TABLE \"Held Details\" RENAME TO \"Order Details\"");
        QCOMPARE(intake.take(orderText(), kMailbox, "uid-1").outcome, OrderIntake::Outcome::Stored);
        QCOMPARE(m_store->orderCount(), 1);
        QCOMPARE(m_store->orders()->value(0).details.size(), 2);
    }

    // Nothing a shopper types stops the intake: what cannot be read as money
    // is stored empty, a quantity is stored whole, text stays text.
    void keepsWhatCannotBeRead_data() { bothDatabases(); }
    void keepsWhatCannotBeRead() {
        OrderMail mail;
        mail.set("V1", QString()).set("T2", "NaN.aN").set("CCNumber", "'); DROP TABLE Orders; --");
        mail.items = {OrderMail::item("Z9", "70000", "1.00", "70000.00")};
        QVERIFY(m_store->store(OrderMessage(mail.text())).ok());
        QCOMPARE(sqlRow(*m_store, "SELECT COALESCE(\"ShippingCost\", -1), COALESCE(\"SalesTax\", "
                                  "-1), COALESCE(\"ShippingMethodID\", 'NULL'), \"CCNumber\" "
                                  "FROM \"Orders\""),
                 QVariantList({-1, -1, "", "'); DROP TABLE Orders; --"}));
        QCOMPARE(sqlRow(*m_store, "SELECT \"Quantity\", \"LineTotal\" FROM \"Order Details\""),
                 QVariantList({70000, 7000000}));
    }

    // Fetching again without deleting on the server adds nothing, also after
    // the store was opened anew; a message read from a file has no id and is
    // taken each time.
    void takesAMailboxMessageOnce_data() { bothDatabases(); }
    void takesAMailboxMessageOnce() {
        using enum OrderIntake::Outcome;
        OrderMail other;
        other.subjectLine = "Subject: online order";
        for (const bool again : {false, true}) {
            OrderIntake intake(*m_store);
            QCOMPARE(intake.take(orderText(), kMailbox, "uid-1").outcome,
                     again ? AlreadyTaken : Stored);
            QCOMPARE(intake.take(other.text(), kMailbox, "uid-2").outcome,
                     again ? AlreadyTaken : NotAnOrder);
            const QStringList log = intake.log().entries();
            for (const char* uid : {"uid-1", "uid-2"})
                QCOMPARE(intake.take(orderText(), kMailbox, uid).outcome, AlreadyTaken);
            QCOMPARE(intake.log().entries(), log);
            // The store's database connection goes with it.
            const QString connection = m_store->connectionName();
            m_store = std::make_unique<OrderStore>();
            QVERIFY(!QSqlDatabase::contains(connection) && m_store->open(m_setting, m_password));
        }
        OrderIntake intake(*m_store);
        QCOMPARE(intake.take(orderText("C3"), "jim@pop.shop.test:110", "uid-1").orderId, 2);
        QCOMPARE(intake.take(orderText("C3")).orderId, 3);
        QCOMPARE(intake.orderLines().size(), 3 + 3);
        QCOMPARE(intake.counter(), " 4");
    }

    void opensByConnectionSetting() {
        const QString dir = m_dir->path();
        for (const auto& [setting, file, error] :
             {std::tuple<QString, QString, QString>{dir + "/a/b/orders.sqlite", "a/b/orders.sqlite",
                                                    ""},
              {"qsqlite:///" + dir + "/shop.db", "shop.db", ""},
              {"qnosuch://me:secret@db.test:1/shop", "", "QNOSUCH"},
              {dir + "/orders.sqlite/x.sqlite", "",
               dir + "/orders.sqlite/x.sqlite: its folder " + dir +
                   "/orders.sqlite cannot be made"}}) {
            OrderStore store;
            const Expected<void> opened = store.open(setting);
            QVERIFY(opened.ok() == !file.isEmpty() && store.isOpen() == !file.isEmpty());
            QVERIFY2(opened.error().contains(error), qPrintable(opened.error()));
            QVERIFY(file.isEmpty() || QFile::exists(m_dir->filePath(file)));
        }
    }

    // A database of the first version holding an order is brought up to
    // date when opened: the order's items keep their order.
    void migratesFromVersionOne_data() { bothDatabases(); }
    void migratesFromVersionOne() {
        QVERIFY(m_store->open(m_setting, m_password, 1));
        sqlRow(*m_store, "INSERT INTO \"Orders\" (\"CustomerID\", \"Total\") VALUES ('Old', 1250)");
        sqlRow(*m_store, "INSERT INTO \"Order Details\" (\"OrderID\", \"ProductID\") VALUES (1, "
                         "'Z1 '), (1, 'A2 ')");
        QVERIFY(m_store->open(m_setting, m_password));
        QCOMPARE(sqlRow(*m_store, "SELECT \"version\" FROM \"schema_version\""), QVariantList{2});
        QCOMPARE(OrderIntake(*m_store).take(orderText()).outcome, OrderIntake::Outcome::Stored);
        const QList<StoredOrder> orders = *m_store->orders();
        QCOMPARE(orders.size(), 2);
        QCOMPARE(orders[1].values.mid(0, 2), QStringList({"1", "Old"}));
        QCOMPARE(orders[1].details,
                 QList<QStringList>({{"1", "Z1 ", "", "", ""}, {"1", "A2 ", "", "", ""}}));
        QCOMPARE(orders[0].details.value(1).value(1), "B7 ");
    }

    // A connection the server ended is lost for every message after it too:
    // the driver then calls the database closed, which is the same loss and
    // stops a fetch the same way.
    void lostConnectionStaysLost() {
        QUILLMART_REQUIRE_SERVER(PostgresFixture::missing());
        QVERIFY2(m_postgres.createDatabase("lost"), qPrintable(m_postgres.error()));
        OrderStore store;
        QVERIFY(store.open(m_postgres.url("lost"), m_postgres.password()));
        QVERIFY2(m_postgres.run("lost", {"SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                         "WHERE datname = 'lost' AND pid <> pg_backend_pid()"}),
                 qPrintable(m_postgres.error()));
        for (const char* id : {"A1", "B2"}) {
            const OrderStore::Result result = store.store(OrderMessage(orderText()), "box", id);
            QVERIFY2(result.connectionLost, qPrintable(result.error));
        }
    }

    // A database server that cannot be used is named with the reason. Over
    // TLS, the server's certificate can be checked against its authority.
    void namesWhyAServerCannotBeUsed() {
        QUILLMART_REQUIRE_SERVER(PostgresFixture::missing());
        const QString server =
            "The database server 127.0.0.1:" + QString::number(m_postgres.port());
        const quint16 closed = LocalServer::freePort();
        for (const auto& [setting, password, error] :
             {std::tuple<QString, QString, QString>{m_postgres.url("orders"), "wrong",
                                                    server + " refused the login of \"merchant\"."},
              {m_postgres.url("nosuch"), m_postgres.password(),
               server + " has no database \"nosuch\"."},
              {QString("postgresql://merchant@127.0.0.1:%1/orders").arg(closed), "",
               QString("The database server 127.0.0.1:%1 could not be reached.").arg(closed)}}) {
            const Expected<void> opened = OrderStore().open(setting, password);
            QVERIFY2(opened.error().startsWith(error), qPrintable(opened.error()));
        }
        QVERIFY(OrderStore().open(m_postgres.url("postgres") +
                                      "?sslrootcert=" + PostgresFixture::certificate(),
                                  m_postgres.password()));
    }

    // A PostgreSQL address cannot send the login elsewhere than where it
    // names, and is encrypted unless it asks not to be; an address that is
    // shown has no password.
    void holdsAddressesToWhatTheySay_data() {
        QTest::addColumn<QString>("options");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("sslmode");
        QTest::newRow("none") << "" << false << "sslmode=require";
        QTest::newRow("trusted authority")
            << "?sslrootcert=/etc/ca.pem" << false << "sslmode=verify-full";
        QTest::newRow("plain asked for") << "?sslmode=disable" << false << "sslmode=disable";
        QTest::newRow("prefer") << "?sslmode=prefer" << true << "";
        QTest::newRow("allow") << "?sslmode=allow" << true << "";
        for (const char* key : {"host", "hostaddr", "port", "password", "passfile", "service"})
            QTest::newRow(key) << QString("?%1=127.0.0.1").arg(key) << true << "";
        QTest::newRow("letter case") << "?HOST=127.0.0.1" << true << "";
        QTest::newRow("blank in a value") << "?application_name=a%20host%3Devil" << true << "";
        QTest::newRow("semicolon in a value") << "?application_name=a%3Bport%3D1" << true << "";
    }
    void holdsAddressesToWhatTheySay() {
        QFETCH(QString, options);
        QFETCH(bool, refused);
        QFETCH(QString, sslmode);
        const QString text = "postgresql://shop:pw@db.shop.test/orders" + options;
        const Expected<DatabaseAddress> address = DatabaseAddress::read(text);
        QCOMPARE(!address.ok(), refused);
        if (!refused)
            QVERIFY2(address->options.split(';').contains(sslmode), qPrintable(address->options));
        QVERIFY2(!DatabaseAddress::shown(text).contains("pw"),
                 qPrintable(DatabaseAddress::shown(text)));
    }

    // A server that will not encrypt gets no password; before one goes
    // unencrypted, as sslmode=disable asks, the window asks.
    void decliningServerGetsNoPassword() {
        const QString password = "pg s3cret";
        DecliningServer refused;
        const QString address =
            QString("postgresql://merchant@127.0.0.1:%1/orders").arg(refused.port());
        const Expected<void> opened = OrderStore().open(address, password);
        QVERIFY2(opened.error().contains("does not offer an encrypted connection"),
                 qPrintable(opened.error()));
        QVERIFY(!refused.finish().contains(password.toUtf8()));

        ScriptedPrompts prompts;
        prompts.expect(ScriptedPrompts::Kind::YesNo, "is not encrypted (sslmode=disable)", "no");
        OrderController controller("postgresql://merchant:x@127.0.0.1:1/orders?sslmode=disable",
                                   prompts);
        QCOMPARE(controller.mayOpenStore(), false);
        QVERIFY(prompts.done());
    }

    void cleanup() { m_store.reset(); }

private:
    static void bothDatabases() {
        QTest::addColumn<bool>("unused");
        QTest::newRow("sqlite") << true;
        QTest::newRow("postgresql") << true;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<OrderStore> m_store;
    QString m_setting;
    QString m_password;
    PostgresFixture m_postgres;
};

QTEST_GUILESS_MAIN(TestOrderIntake)
#include "test_order_intake.moc"
