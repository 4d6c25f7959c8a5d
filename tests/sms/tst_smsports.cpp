/*
 * Checks how a port name from the settings becomes a device path, how a port is described in the
 * list of choices, and that the offered choices exist. The first two are plain tables of input and
 * expected text. The last one asks the machine it runs on, so its result depends on the ports
 * found there, and with no ports it passes without comparing anything.
 */
#include "sms/serialports.h"

#include <QtTest>

class TestSmsPorts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void device_data();
    void device();
    void caption_data();
    void caption();
    void choicesAreThePortsThatExist();
};

void TestSmsPorts::device_data()
{
    QTest::addColumn<QString>("portName");
    QTest::addColumn<QString>("device");
    // COM names count from 1 and ttyS devices from 0, so COM30 becomes ttyS29.
    QTest::newRow("COM1 is the first standard port") << "COM1"
                                                     << "/dev/ttyS0";
    QTest::newRow("COM30") << "COM30"
                           << "/dev/ttyS29";
    QTest::newRow("lower case, spaces") << " com3 "
                                        << "/dev/ttyS2";
    QTest::newRow("USB modem") << "ttyUSB0"
                               << "/dev/ttyUSB0";
    QTest::newRow("ACM modem") << "ttyACM1"
                               << "/dev/ttyACM1";
    QTest::newRow("a path stays") << "/dev/serial/by-id/modem"
                                  << "/dev/serial/by-id/modem";
    // Taking one away would give -1, so the name is handled like any other device name.
    QTest::newRow("COM0 is no standard port") << "COM0"
                                              << "/dev/COM0";
    // Empty means that no port is chosen and must stay empty, not turn into the bare path /dev/.
    QTest::newRow("empty") << ""
                           << "";
}

void TestSmsPorts::device()
{
    QFETCH(QString, portName);
    QFETCH(QString, device);
    QCOMPARE(serialports::device(portName), device);
}

void TestSmsPorts::caption_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("maker");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing known") << ""
                                   << ""
                                   << "ttyUSB0";
    QTest::newRow("device and maker") << "HUAWEI Mobile"
                                      << "Huawei Technologies"
                                      << "ttyUSB0 — HUAWEI Mobile (Huawei Technologies)";
    // The maker is looked for in the description without regard to case, so simcom is found in
    // SIMCOM and not repeated.
    QTest::newRow("maker already named") << "SIMCOM SIM800 modem"
                                         << "simcom"
                                         << "ttyUSB0 — SIMCOM SIM800 modem";
    // A blank description counts as missing, and the maker then stands without brackets.
    QTest::newRow("maker only") << " "
                                << "FTDI"
                                << "ttyUSB0 — FTDI";
}

void TestSmsPorts::caption()
{
    QFETCH(QString, description);
    QFETCH(QString, maker);
    QFETCH(QString, expected);
    QCOMPARE(serialports::caption("ttyUSB0", description, maker), expected);
}

void TestSmsPorts::choicesAreThePortsThatExist()
{
    QStringList names;
    for (const serialports::Choice& port : serialports::choices()) {
        QVERIFY(port.caption.startsWith(port.name));
        names << port.name;
    }
    // No made-up names: every one is a device of this machine.
    for (const QString& name : names)
        QVERIFY2(QFile::exists(serialports::device(name)), qPrintable(name));
    // removeDuplicates returns how many entries it took out, so 0 means the names are unique. It
    // works on a copy.
    QCOMPARE(QStringList(names).removeDuplicates(), 0);
}

QTEST_GUILESS_MAIN(TestSmsPorts)
#include "tst_smsports.moc"
