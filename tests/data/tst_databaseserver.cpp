/*
 * Feeds small tables of ini keys and values through read() into DatabaseServer::fromConfig, then
 * compares either the resulting server or the refusal message with what a row expects. Each *_data
 * function fills the table for the test of the same name, which runs once per row. Accepted rows
 * are checked down to the exact option text, so a change in the order or quoting of options shows
 * up here. Refused rows must name the offending value or key in the message. One further test
 * parses a ready-made connection text instead of the keys.
 */
#include "data/databaseserver.h"

#include <QTemporaryDir>
#include <QtTest>

using Values = QHash<QString, QString>;
// A QFETCH column travels through a QVariant, so the hash has to be a declared metatype. The alias
// is needed because the comma in QHash<QString, QString> would split the macro's argument in two.
Q_DECLARE_METATYPE(Values)

// How nurvex.ini's [Database] group is read: what reaches libpq, and which
// values are refused with a sentence for the user.
class TestDatabaseServer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsTheConfiguration_data();
    void readsTheConfiguration();
    void refusesWhatCannotBeUsed_data();
    void refusesWhatCannotBeUsed();
    void connectionTextOfTheTestRunner();
    void tlsModes_data();
    void tlsModes();

private:
    // Holds the certificate that tlsModes_data creates. It is a member because the file must still
    // exist when tlsModes runs the rows, after the data function has returned.
    QTemporaryDir m_dir;
};

namespace {

// Stands in for the ini file: fromConfig asks for each key through the lambda, and a key absent
// from the table comes back as an empty string. A row therefore lists just the keys it cares
// about.
bool read(const Values& values, DatabaseServer* server, QString* error)
{
    return DatabaseServer::fromConfig([&](const QString& key) { return values.value(key); }, server, error);
}

} // namespace

void TestDatabaseServer::readsTheConfiguration_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<bool>("onServer");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("options");
    // For rows with onServer false, the display and options columns are not compared. What these
    // rows prove is that the configuration is accepted and does not select a server.
    QTest::newRow("nothing: SQLite") << Values{} << false << "localhost/"
                                     << "";
    // The spaces and capitals are deliberate: the engine's name must be recognised regardless of
    // both.
    QTest::newRow("sqlite named") << Values{{"Database/Engine", " SQLite "}} << false << "localhost/"
                                  << "";
    // Host, port and database name appear in the display text as host:port/name, and neither they
    // nor the user appear in the options. With no SslMode key given, the mode becomes prefer.
    QTest::newRow("server") << Values{{"Database/Engine", "postgresql"},
                                      {"Database/Host", "10.0.0.5"},
                                      {"Database/Port", "5433"},
                                      {"Database/Name", "shop"},
                                      {"Database/User", "counter1"}}
                            << true << "10.0.0.5:5433/shop"
                            << "sslmode='prefer';connect_timeout=5;application_name=nurvex;options='-c "
                               "client_min_messages=warning'";
    // No Database/Name is given, yet this is accepted, because a service is named; without one,
    // the "no database" row is refused. The service then replaces host, port and name in the
    // display and is appended as the last option.
    QTest::newRow("service and TLS required")
        << Values{{"Database/Engine", "PostgreSQL"},
                  {"Database/Service", "shop"},
                  {"Database/SslMode", "verify-full"}}
        << true << "service=shop"
        << "sslmode='verify-full';connect_timeout=5;application_name=nurvex;"
           "options='-c client_min_messages=warning';service='shop'";
}

void TestDatabaseServer::readsTheConfiguration()
{
    QFETCH(Values, values);
    QFETCH(bool, onServer);
    QFETCH(QString, display);
    QFETCH(QString, options);
    DatabaseServer server;
    QString error;
    QVERIFY2(read(values, &server, &error), qPrintable(error));
    QCOMPARE(server.onServer(), onServer);
    if (onServer) {
        QCOMPARE(server.display(), display);
        QCOMPARE(server.connectOptions(), options);
    }
}

void TestDatabaseServer::refusesWhatCannotBeUsed_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<QString>("named");
    QTest::newRow("unknown engine") << Values{{"Database/Engine", "mysql"}} << "mysql";
    // The digits at the start must not be enough: "54x" is refused whole, not read as port 54.
    QTest::newRow("port not a number")
        << Values{{"Database/Engine", "postgresql"}, {"Database/Name", "shop"}, {"Database/Port", "54x"}}
        << "54x";
    // A TCP port ends at 65535, so 70000 is a valid number but not a valid port.
    QTest::newRow("port too large") << Values{{"Database/Engine", "postgresql"},
                                              {"Database/Name", "shop"},
                                              {"Database/Port", "70000"}}
                                    << "70000";
    // Nothing wrong was typed here, so the message has to point at the missing key instead of
    // quoting a value.
    QTest::newRow("no database") << Values{{"Database/Engine", "postgresql"}, {"Database/Host", "h"}}
                                 << "Name";
    // A ";" would reach libpq as a separator and add options of its own choosing.
    QTest::newRow("option smuggled in a name")
        << Values{{"Database/Engine", "postgresql"}, {"Database/Name", "shop;sslmode=disable"}} << "Database";
    QTest::newRow("quote in a user") << Values{{"Database/Engine", "postgresql"},
                                               {"Database/Name", "shop"},
                                               {"Database/User", "a' b"}}
                                     << "Database";
}

void TestDatabaseServer::refusesWhatCannotBeUsed()
{
    QFETCH(Values, values);
    QFETCH(QString, named);
    DatabaseServer server;
    QString error;
    QVERIFY(!read(values, &server, &error));
    // A refusal alone is not enough: the message must contain the row's text, so that a row cannot
    // pass by being refused for some other reason.
    QVERIFY2(error.contains(named), qPrintable(error));
}

void TestDatabaseServer::connectionTextOfTheTestRunner()
{
    // The text is in libpq's keyword=value form, where dbname ends up in the name field. A host
    // that starts with a slash is the folder of a Unix socket to libpq, so the path must come
    // through unchanged.
    const DatabaseServer server = DatabaseServer::fromConnectionText(
        QStringLiteral("host=/tmp/pg.x port=5439 user=postgres dbname=postgres"));
    QVERIFY(server.onServer());
    QCOMPARE(server.host, QStringLiteral("/tmp/pg.x"));
    QCOMPARE(server.port, 5439);
    QCOMPARE(server.user, QStringLiteral("postgres"));
    QCOMPARE(server.name, QStringLiteral("postgres"));
}

void TestDatabaseServer::tlsModes_data()
{
    // The certificate stays empty. The rows that use it are accepted all the same, so fromConfig
    // requires the file to exist but not to hold a certificate.
    const QString certificate = m_dir.filePath("server-ca.crt");
    QFile file(certificate);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("rootCert");
    QTest::addColumn<QString>("options"); // empty: refused
    // The part that all accepted rows share. The mode goes in front of it and sslrootcert, when
    // there is one, behind it.
    const QString rest = QStringLiteral(";connect_timeout=5;application_name=nurvex;"
                                        "options='-c client_min_messages=warning'");
    QTest::newRow("none given: prefer") << ""
                                        << ""
                                        << "sslmode='prefer'" + rest;
    QTest::newRow("require") << "require"
                             << ""
                             << "sslmode='require'" + rest;
    QTest::newRow("verify-ca with the shop's certificate")
        << "verify-ca" << certificate << "sslmode='verify-ca'" + rest + ";sslrootcert='" + certificate + "'";
    // " Verify-Full " must reach the options as verify-full: trimmed and in lower case.
    QTest::newRow("verify-full, any letter case, with the certificate")
        << " Verify-Full " << certificate
        << "sslmode='verify-full'" + rest + ";sslrootcert='" + certificate + "'";
    // With no certificate configured, sslrootcert is left out altogether, not passed empty, so
    // that libpq falls back to its default file.
    QTest::newRow("verify-full with libpq's own root.crt") << "verify-full"
                                                           << ""
                                                           << "sslmode='verify-full'" + rest;
    // The shop's data and the counters' logins would cross the network in the clear.
    QTest::newRow("disable") << "disable"
                             << ""
                             << "";
    QTest::newRow("allow") << "allow"
                           << ""
                           << "";
    QTest::newRow("misspelt") << "verify_full"
                              << ""
                              << "";
    QTest::newRow("certificate that is not there") << "verify-full" << m_dir.filePath("missing.crt") << "";
}

void TestDatabaseServer::tlsModes()
{
    QFETCH(QString, mode);
    QFETCH(QString, rootCert);
    QFETCH(QString, options);
    DatabaseServer server;
    QString error;
    const bool accepted = read({{"Database/Engine", "postgresql"},
                                {"Database/Name", "shop"},
                                {"Database/SslMode", mode},
                                {"Database/SslRootCert", rootCert}},
                               &server, &error);
    // An empty options column stands for a refusal, so this one comparison covers both directions:
    // a row wrongly accepted and a row wrongly refused.
    QCOMPARE(accepted, !options.isEmpty());
    if (accepted) {
        QCOMPARE(server.connectOptions(), options);
    } else {
        // When a certificate was given, as in the "not there" row, the message must name its path;
        // otherwise it must name the mode.
        QVERIFY2(error.contains(rootCert.isEmpty() ? mode.trimmed() : rootCert), qPrintable(error));
    }
}

QTEST_GUILESS_MAIN(TestDatabaseServer)
#include "tst_databaseserver.moc"
