/*
 * Tests the parts of an update one by one, without server or windows: unpacking the zip, checking
 * its signature, and the shell script that puts the files in place. Archives are built in memory
 * and unpacked into temporary folders, and whole folder trees are compared, so a file too many
 * fails as surely as a missing one. The script test goes furthest: it runs the written script with
 * /bin/sh against a real process.
 */
#include "admin/update/installerscript.h"
#include "admin/update/packageverifier.h"
#include "admin/update/safeextractor.h"
#include "testfiles.h"
#include "updatefixtures.h"

#include <QProcess>
#include <QtTest>

// addColumn() and QFETCH pass values through Qt's meta-type system, which has to know the list
// type.
Q_DECLARE_METATYPE(QList<ZipEntry>)

namespace {

// At most 1 MiB unpacked for the whole archive, and one name that no entry may take because the
// installer script uses it.
const SafeExtractor::Limits Limits{1024 * 1024, {QStringLiteral("upd.sh")}};

} // namespace

class TestUpdatePackage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void entryNames_data();
    void entryNames();
    void packageLandsWithItsSubfolders();
    void unsafeArchivesWriteNothing_data();
    void unsafeArchivesWriteNothing();
    void verifier_data();
    void verifier();
    void installerScriptRunsItsFourSteps();
};

void TestUpdatePackage::entryNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("file") << "nurvex" << true;
    QTest::newRow("file in a subfolder") << "lib/plugins/a.so" << true;
    QTest::newRow("folder") << "share/empty/" << true;
    // Two dots count only as a whole step between slashes, not as part of a name.
    QTest::newRow("dots inside a name") << "a/..b/c..d" << true;
    QTest::newRow("current folder step") << "./x" << true;
    QTest::newRow("parent step") << "../x" << false;
    // Two steps down and three up end one level above the target.
    QTest::newRow("parent step deeper") << "a/b/../../../x" << false;
    // This would end in the target folder itself, not above it, and is refused all the same.
    QTest::newRow("ends in a parent step") << "a/.." << false;
    QTest::newRow("absolute") << "/etc/cron.d/x" << false;
    // Backslashes count as separators on every platform, so the answer does not depend on where
    // the test runs.
    QTest::newRow("Windows parent step") << "a\\..\\..\\x" << false;
    QTest::newRow("Windows absolute") << "\\x" << false;
    QTest::newRow("drive letter") << "C:/x" << false;
    QTest::newRow("empty") << "" << false;
}

void TestUpdatePackage::entryNames()
{
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(SafeExtractor::isSafeEntryName(name), safe);
}

void TestUpdatePackage::packageLandsWithItsSubfolders()
{
    QTemporaryDir dir;
    // The other files hold 77 bytes, so with full.bin at 200 below the limit the total stays 123
    // bytes under it. Big archives within the limit must still unpack.
    const QByteArray zip = makeZip({{"nurvex", "new program", ZipEntry::Executable},
                                    {"lib/plugins/sqldrivers/libqsqlite.so", "driver"},
                                    {"share/empty/", {}, ZipEntry::Folder},
                                    {"نسخه.txt", "1403.09.01"},
                                    {"doc/upd.sh", "a file of that name in a subfolder is no installer"},
                                    {"full.bin", QByteArray(Limits.maxTotalBytes - 200, 'x')}});
    const QString target = dir.filePath("Update");
    QVERIFY(QDir().mkpath(target));

    QString error;
    QVERIFY2(SafeExtractor::extract(zip, target, Limits, &error), qPrintable(error));

    // Parent folders appear without entries of their own, the Persian file name survives, and
    // "doc/upd.sh" is accepted because the reserved name counts only at the top.
    QCOMPARE(fileTree(target), QStringList({"doc/", "doc/upd.sh", "full.bin", "lib/", "lib/plugins/",
                                            "lib/plugins/sqldrivers/", "lib/plugins/sqldrivers/libqsqlite.so",
                                            "nurvex", "share/", "share/empty/", "نسخه.txt"}));
    QCOMPARE(fileBytes(target + "/nurvex"), QByteArray("new program"));
    QCOMPARE(fileBytes(target + "/lib/plugins/sqldrivers/libqsqlite.so"), QByteArray("driver"));
    QVERIFY(QFileInfo(target + "/nurvex").isExecutable());
    // The executable bit comes from the entry and is not given to every file.
    QVERIFY(!QFileInfo(target + "/lib/plugins/sqldrivers/libqsqlite.so").isExecutable());
    QVERIFY(!(QFileInfo(target + "/nurvex").permissions() & QFile::WriteOther));
}

void TestUpdatePackage::unsafeArchivesWriteNothing_data()
{
    QTest::addColumn<QList<ZipEntry>>("entries");
    // Placed before the bad entry in most rows: an extractor that wrote files while still checking
    // would leave readme.txt behind.
    const ZipEntry harmless{"readme.txt", "first entry, harmless"};
    QTest::newRow("parent step") << QList<ZipEntry>{harmless, {"../x", "escaped"}};
    QTest::newRow("parent step in a subfolder") << QList<ZipEntry>{harmless, {"lib/../../x", "escaped"}};
    QTest::newRow("absolute path") << QList<ZipEntry>{harmless, {"/tmp/nurvex-escaped-x", "escaped"}};
    // Once such a link existed, a later entry like "lib/x" would be written into /etc.
    QTest::newRow("link") << QList<ZipEntry>{harmless, {"lib", "/etc", ZipEntry::Link}};
    QTest::newRow("installer script") << QList<ZipEntry>{harmless, {"upd.sh", "rm -rf ~"}};
    // The reserved name has to be recognised in other spellings too: here with a "./" step, below
    // in capitals.
    QTest::newRow("installer script behind ./") << QList<ZipEntry>{harmless, {"./upd.sh", "rm -rf ~"}};
    QTest::newRow("installer script in capitals") << QList<ZipEntry>{harmless, {"UPD.SH", "rm -rf ~"}};
    QTest::newRow("one entry beyond the limit")
        << QList<ZipEntry>{harmless, {"bomb", QByteArray(Limits.maxTotalBytes + 1, '\0')}};
    // The two halves add up to exactly 1048576 bytes, which is the limit, and the 21 bytes of the
    // harmless entry exceed it. No single entry is too big, so the sum must be counted.
    QTest::newRow("entries together beyond the limit")
        << QList<ZipEntry>{{"a", QByteArray(Limits.maxTotalBytes / 2, '\0')},
                           {"b", QByteArray(Limits.maxTotalBytes / 2, '\0')},
                           harmless};
}

void TestUpdatePackage::unsafeArchivesWriteNothing()
{
    QFETCH(QList<ZipEntry>, entries);
    QTemporaryDir dir;
    // Two levels deep, so that "../x" and "lib/../../x" both land in "program", inside the tree
    // compared below.
    const QString target = dir.filePath("program/Update");
    QVERIFY(QDir().mkpath(target));

    QString error;
    QVERIFY(!SafeExtractor::extract(makeZip(entries), target, Limits, &error));

    QVERIFY(!error.isEmpty());
    QCOMPARE(fileTree(dir.path()), QStringList({"program/", "program/Update/"}));
    QVERIFY(!QFileInfo::exists("/tmp/nurvex-escaped-x"));
}

void TestUpdatePackage::verifier_data()
{
    static const TestSigningKey maker;
    static const TestSigningKey stranger;
    const QByteArray package = makeZip({{"nurvex", "new program"}});
    QByteArray altered = package;
    // Flips a single bit and keeps the length, the smallest change a signature has to reveal.
    altered[altered.size() / 2] = char(altered[altered.size() / 2] ^ 0x20);

    QTest::addColumn<QString>("configuredKey");
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<bool>("valid");
    QTest::newRow("signed by the maker") << maker.publicKeyBase64() << package << maker.sign(package) << true;
    // The key is typed into a setting, so white space around it is ignored.
    QTest::newRow("key with spaces around it") << " " + maker.publicKeyBase64() + "\n"
                                               << package << maker.sign(package) << true;
    QTest::newRow("signed by someone else")
        << maker.publicKeyBase64() << package << stranger.sign(package) << false;
    QTest::newRow("package altered after signing")
        << maker.publicKeyBase64() << altered << maker.sign(package) << false;
    QTest::newRow("no signature") << maker.publicKeyBase64() << package << QByteArray() << false;
    // A server that ends every file with a line end must not stop every update.
    QTest::newRow("signature with a line end")
        << maker.publicKeyBase64() << package << maker.sign(package) + "\n"
        << true;
    QTest::newRow("signature with spaces and CR LF")
        << maker.publicKeyBase64() << package << maker.sign(package) + " \t\r\n"
        << true;
    // Only white space may follow the signature; any other extra byte makes it invalid.
    QTest::newRow("signature with a byte more")
        << maker.publicKeyBase64() << package << maker.sign(package) + "x" << false;
    QTest::newRow("signature cut short")
        << maker.publicKeyBase64() << package << maker.sign(package).left(63) << false;
    // White space is dropped at the end only, not in front.
    QTest::newRow("signature after a line end")
        << maker.publicKeyBase64() << package << "\n" + maker.sign(package) << false;
    // The signature is expected as raw bytes; Base64 is the form of the key alone.
    QTest::newRow("signature as Base64 text")
        << maker.publicKeyBase64() << package << maker.sign(package).toBase64() << false;
    // Without a usable key nothing counts as signed, so a missing or damaged setting refuses
    // updates instead of letting them through.
    QTest::newRow("no key configured") << QString() << package << maker.sign(package) << false;
    QTest::newRow("key that is not Base64") << "not*base64!" << package << maker.sign(package) << false;
    QTest::newRow("key of the wrong length") << QString::fromLatin1(maker.publicKey().left(31).toBase64())
                                             << package << maker.sign(package) << false;
}

void TestUpdatePackage::verifier()
{
    QFETCH(QString, configuredKey);
    QFETCH(QByteArray, package);
    QFETCH(QByteArray, signature);
    QFETCH(bool, valid);
    const PackageVerifier verifier(configuredKey);
    QCOMPARE(verifier.verify(package, signature), valid);
}

// The script really runs: it ends the process it was written for, copies the
// update over the program folder, and removes "Update" and itself.
void TestUpdatePackage::installerScriptRunsItsFourSteps()
{
    QTemporaryDir dir;
    // Spaces, an apostrophe and "$HOME" in the path break a script that does not quote it
    // properly: the shell would split the name or put the home folder in its place.
    const QString program = dir.filePath("shop's program $HOME");
    writeFileBytes(program + "/nurvex", "old program");
    writeFileBytes(program + "/untouched.txt", "stays");
    writeFileBytes(program + "/Update/nurvex", "new program");
    writeFileBytes(program + "/Update/lib/plugins/a.so", "new plugin");
    writeFileBytes(program + "/Update/.hidden", "dot file");
    QVERIFY(QDir().mkpath(program + "/Update/share/empty"));
    // Plays the part of the running program. Its 60 seconds outlast both waits below (30 and 5),
    // so an end within them comes from the script's kill.
    QProcess running;
    running.start("sleep", {"60"});
    // The process number is valid only once the process has started.
    QVERIFY(running.waitForStarted());

    QString error;
    QVERIFY2(InstallerScript::write(program, running.processId(), &error), qPrintable(error));
    const QString script = program + "/upd.sh";
    QVERIFY(QFileInfo(script).isExecutable());
    // Other users can neither read, change nor run the script.
    QCOMPARE(QFileInfo(script).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());
    const QStringList lines = QString::fromUtf8(fileBytes(script)).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 5); // the interpreter line and the four steps
    QVERIFY(lines[1].startsWith("kill " + QString::number(running.processId()) + " "));
    // The order protects the update: the files are copied before "Update" is removed, and the
    // script deletes itself last.
    QVERIFY(lines[2].startsWith("cp "));
    QVERIFY(lines[3].startsWith("rm -r -f "));
    QVERIFY(lines[4].startsWith("rm -f "));

    QProcess installer;
    // No working folder is set, so the script has to find everything by full paths.
    installer.start("/bin/sh", {script});
    QVERIFY(installer.waitForFinished(30000));
    // A shell script normally returns the result of its last command, so the earlier steps are
    // judged by the files and the ended process below.
    QCOMPARE(installer.exitCode(), 0);
    QVERIFY(running.waitForFinished(5000));

    // The update is merged into the folder: old files are overwritten, files it does not contain
    // stay, and "Update" and upd.sh are gone.
    QCOMPARE(fileTree(program), QStringList({".hidden", "lib/", "lib/plugins/", "lib/plugins/a.so", "nurvex",
                                             "share/", "share/empty/", "untouched.txt"}));
    QCOMPARE(fileBytes(program + "/nurvex"), QByteArray("new program"));
    QCOMPARE(fileBytes(program + "/untouched.txt"), QByteArray("stays"));
    QCOMPARE(fileTree(dir.path()).filter("escaped"), QStringList());
}

// Needs no display, as nothing here opens a window.
QTEST_GUILESS_MAIN(TestUpdatePackage)
#include "tst_updatepackage.moc"
