/*
 * Plays the whole self-update against a local HTTP server: version check, question to the user,
 * download, signature check, unpacking and start of the installer script. Before each test, init()
 * sets up a program folder, a server and a correctly signed newer package, so a test changes just
 * the part it is about. The canned answer is set first, then update_software() runs to its end,
 * mostly through run(), and the test reads the results at once. Those are the messages recorded in
 * m_env, the requests the server saw, the files in the program folder and the launches noted in
 * m_launched.
 */
#include "admin/ui/softwareupdate.h"
#include "admin/update/updatemessages.h"
#include "app/menu/pleasewait.h"
#include "localhttpserver.h"
#include "testenv.h"
#include "testfiles.h"
#include "updatefixtures.h"

#include <QApplication>
#include <QLabel>
#include <QtTest>

namespace {

// These texts are written out here and compared whole, so a change of wording in the program makes
// the tests fail.
const QString Offer = QStringLiteral("نسخه برنامه شما قدیمی می باشد آیا مایل به اپدیت می باشید؟");
const QString StartAgain = QStringLiteral("لطفا برنامه را مجددا اجرا کنید");
const QString VersionPath = QStringLiteral("/update/nurvex.txt");
const QString PackagePath = QStringLiteral("/update/Nurvex.zip");
const QString SignaturePath = QStringLiteral("/update/Nurvex.zip.sig");
const QString UpdateNotice = QStringLiteral("نرم افزار در حال بروزرسانی لطفا چند لحظه منتظر بمانید...");

// The text of the program's please-wait window on screen; null when none shows.
QString noticeShown()
{
    // topLevelWidgets() also lists hidden windows, so a notice that was closed but not yet deleted
    // must be sorted out by isVisible().
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<PleaseWait*>(window) && window->isVisible())
            return window->findChild<QLabel*>()->text();
    return {};
}

} // namespace

class TestUpdateCheck : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs each private slot as a test; a slot ending in _data fills the rows for the test
    // of the same name.
    void init();
    void versionDecidesTheOffer_data();
    void versionDecidesTheOffer();
    void unreachableServerIsSilent_data();
    void unreachableServerIsSilent();
    void nothingIsAskedWithoutAPlaceOrAKey_data();
    void nothingIsAskedWithoutAPlaceOrAKey();
    void acceptedUpdateLandsAndStartsTheInstaller();
    void refusedPackagesInstallNothing_data();
    void refusedPackagesInstallNothing();
    void packageSwappedOnDiskIsNotTheOneInstalled();
    void updateFolderThatIsALinkIsLeftAlone();
    void signatureWithALineEndInstalls();
    void installerThatDoesNotStartIsTold();

private:
    // Kept out of the slots section, or Qt Test would run it as a test of its own.
    void run();
    // Without an argument this names the program folder itself.
    QString program(const QString& relative = {}) const { return QDir(m_program->path()).filePath(relative); }

    std::unique_ptr<TestEnv> m_env;
    // The program folder sits in a folder of its own, so an entry escaping
    // it ("../x") lands where no other program writes.
    std::unique_ptr<QTemporaryDir> m_outside;
    // Declared after m_outside, so it is destroyed first, while its parent folder still exists.
    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<LocalHttpServer> m_server;
    std::unique_ptr<TestSigningKey> m_key;
    // Each launch adds two entries, the script and then the folder, so a size of 2 means exactly
    // one launch.
    QStringList m_launched;
    // What the please-wait window said at the moment the server was asked for the package.
    QString m_noticeDuringDownload;
};

// Qt Test calls this before each test and again before each data row, so no row sees files,
// requests or answers of the one before.
void TestUpdateCheck::init()
{
    // Emptied first, because make_unique alone would build the new environment while the old one
    // was still alive.
    m_env.reset();
    m_env = std::make_unique<TestEnv>();
    // The installed version that the served ones are measured against; 1403.09.01, served below,
    // is newer and so leads to an offer.
    m_env->state.ProgramVersion = QStringLiteral("1403.08.18");
    // The old program folder lies inside the old m_outside and has to go before that one is
    // replaced.
    m_program.reset();
    m_outside = std::make_unique<QTemporaryDir>();
    m_program = std::make_unique<QTemporaryDir>(m_outside->filePath("program-XXXXXX"));
    m_server = std::make_unique<LocalHttpServer>();
    m_key = std::make_unique<TestSigningKey>();
    m_launched.clear();
    m_noticeDuringDownload.clear();
    // The notice is gone again once update_software() returns, so it has to be read from inside
    // the request.
    m_server->onRequest = [this](const QString& path) {
        if (path == PackagePath)
            m_noticeDuringDownload = noticeShown();
    };
    // The signature has no setting of its own: the requests show it is fetched from the package
    // address with ".sig" added.
    m_env->config.set("Update/VersionUrl", m_server->url(VersionPath).toString());
    m_env->config.set("Update/PackageUrl", m_server->url(PackagePath).toString());
    m_env->config.set("Update/PublicKey", m_key->publicKeyBase64());
    m_server->serve(VersionPath, "1403.09.01\n");
    // The package has one entry of each kind: an executable, a file whose parent folders have no
    // entries of their own, and an empty folder.
    const QByteArray package = makeZip({{"nurvex", "new program", ZipEntry::Executable},
                                        {"lib/plugins/a.so", "plugin"},
                                        {"share/empty/", {}, ZipEntry::Folder}});
    m_server->serve(PackagePath, package);
    // The signature covers exactly these bytes, so a test that serves another package must also
    // serve a new signature for it.
    m_server->serve(SignaturePath, m_key->sign(package));
}

void TestUpdateCheck::run()
{
    SoftwareUpdate update(m_env->ctx, m_program->path());
    // The launcher only records its arguments and reports success. Really starting the script
    // would end the test itself, since upd.sh kills the process that wrote it.
    update.setLauncher([this](const QString& script, const QString& folder) {
        m_launched << script << folder;
        return true;
    });
    update.update_software();
}

void TestUpdateCheck::versionDecidesTheOffer_data()
{
    QTest::addColumn<QByteArray>("serverVersion");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<bool>("logged"); // not a version: said in the log, nowhere else
    QTest::newRow("same") << QByteArray("1403.08.18") << false << false;
    QTest::newRow("same with spaces and a line break") << QByteArray("  1403.08.18 \r\n") << false << false;
    // Parts are compared as numbers: 8 equals 08, so this is the installed version again.
    QTest::newRow("same date written otherwise") << QByteArray("1403.8.18") << false << false;
    QTest::newRow("newer") << QByteArray("1403.09.01") << true << false;
    QTest::newRow("newer by a day") << QByteArray("1403.08.19") << true << false;
    QTest::newRow("newer, months past nine") << QByteArray("1403.10.1") << true << false;
    QTest::newRow("newer year") << QByteArray("1404.01.01\n") << true << false;
    // An older package would undo fixes.
    QTest::newRow("older") << QByteArray("1402.12.29\n") << false << false;
    // As text "1403.8.2" sorts after "1403.08.18", because '8' is greater than '0'. As numbers the
    // months are equal and day 2 comes before day 18.
    QTest::newRow("older, though larger as text") << QByteArray("1403.8.2") << false << false;
    QTest::newRow("empty") << QByteArray("") << false << true;
    QTest::newRow("blank line") << QByteArray(" \n") << false << true;
    QTest::newRow("minus one") << QByteArray("-1") << false << true;
    QTest::newRow("error page") << QByteArray("<html><body>502 Bad Gateway</body></html>") << false << true;
    QTest::newRow("letters") << QByteArray("v1403.09.01") << false << true;
    QTest::newRow("no such month") << QByteArray("1403.13.01") << false << true;
    // In the Persian calendar the seventh month has 30 days, so the parts need to form a real date
    // and not just lie below fixed maximums.
    QTest::newRow("no such day") << QByteArray("1403.07.31") << false << true;
    QTest::newRow("four numbers") << QByteArray("1403.09.01.2") << false << true;
    // Read as plain numbers this would be 1403.09.01, a newer version; the extra zeros alone make
    // it no answer.
    QTest::newRow("overlong") << QByteArray("000001403.09.01") << false << true;
    // Longer than any version text: not an answer, and not read to its end.
    QTest::newRow("endless answer") << QByteArray(64 * 1024, '9') << false << false;
}

void TestUpdateCheck::versionDecidesTheOffer()
{
    QFETCH(QByteArray, serverVersion);
    QFETCH(bool, offered);
    QFETCH(bool, logged);
    m_server->serve(VersionPath, serverVersion);
    QVERIFY(QFile(program("Nurvex.zip")).open(QIODevice::WriteOnly)); // left by an earlier download
    // The user says No, so rows with an offer stop at the question.
    m_env->messages.answers = {false};
    // ignoreMessage() also fails the test when the warning does not come, so these rows prove that
    // it is logged.
    if (logged)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^update server's answer is not a version"));

    run();

    QCOMPARE(m_env->messages.asked, offered ? QStringList({Offer}) : QStringList());
    QCOMPARE(m_env->messages.shown, QStringList());
    // Even a newer version leads to no further request until the user agrees.
    QCOMPARE(m_server->requests, QStringList({VersionPath}));
    // When an offer is made, the old package is already cleared away and an empty "Update" folder
    // made, although the answer is No. Without an offer the program folder is left as it was.
    QCOMPARE(fileTree(program()), offered ? QStringList({"Update/"}) : QStringList({"Nurvex.zip"}));
    QVERIFY(m_launched.isEmpty());
}

void TestUpdateCheck::unreachableServerIsSilent_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("no server") << "closed";
    QTest::newRow("no version file") << "404";
    QTest::newRow("address that is not a URL") << "garbage";
    QTest::newRow("address that is not on the web") << "file";
}

// Each failure to get a version has to end without a question, a message or a change on disk,
// since the user did not ask for the check.
void TestUpdateCheck::unreachableServerIsSilent()
{
    QFETCH(QString, how);
    if (how == "closed")
        m_server->close();
    else if (how == "404")
        m_server->remove(VersionPath);
    else if (how == "file")
        m_env->config.set("Update/VersionUrl",
                          QUrl::fromLocalFile(writeFileBytes(program("v.txt"), "9")).toString());
    else
        m_env->config.set("Update/VersionUrl", "::not a url::");
    // A Yes stands ready, so a question asked by mistake would carry on into the update and show
    // up in the checks below.
    m_env->messages.answers = {true};

    run();

    QCOMPARE(m_env->messages.asked, QStringList());
    QCOMPARE(m_env->messages.shown, QStringList());
    // v.txt was put there by the "file" case itself. No "Update" folder appears, because that is
    // made only once there is something to offer.
    QCOMPARE(fileTree(program()), how == "file" ? QStringList({"v.txt"}) : QStringList());
    QVERIFY(m_launched.isEmpty());
}

void TestUpdateCheck::nothingIsAskedWithoutAPlaceOrAKey_data()
{
    QTest::addColumn<QString>("missing");
    QTest::newRow("program folder") << "folder";
    QTest::newRow("public key") << "key";
    QTest::newRow("package address") << "package";
}

// A program folder that cannot be written (a system-wide install) or an
// update that could not be checked is never offered, and the server is not asked.
void TestUpdateCheck::nothingIsAskedWithoutAPlaceOrAKey()
{
    QFETCH(QString, missing);
    // Removing the folder makes it impossible to write to.
    if (missing == "folder")
        m_program->remove();
    else if (missing == "key")
        m_env->config.set("Update/PublicKey", "");
    else
        m_env->config.set("Update/PackageUrl", "");
    m_env->messages.answers = {true};

    run();

    QCOMPARE(m_env->messages.asked, QStringList());
    // Not even the version file is requested, so folder, key and package address are checked
    // before the network is used.
    QCOMPARE(m_server->requests, QStringList());
}

void TestUpdateCheck::acceptedUpdateLandsAndStartsTheInstaller()
{
    // Leftovers of an interrupted update must not be installed with the new one; the tree compared
    // below has no trace of this folder.
    QVERIFY(QDir().mkpath(program("Update/from an earlier attempt")));
    m_env->messages.answers = {true};

    run();

    QCOMPARE(m_env->messages.asked, QStringList({Offer}));
    QCOMPARE(m_env->messages.shown, QStringList({StartAgain}));
    // The order counts: the package is fetched only after the Yes, and its signature after the
    // package.
    QCOMPARE(m_server->requests, QStringList({VersionPath, PackagePath, SignaturePath}));
    QCOMPARE(m_noticeDuringDownload, UpdateNotice); // the please-wait window shows during the download
    QVERIFY2(noticeShown().isNull(), "and is gone afterwards");
    // "lib/" and "lib/plugins/" have no entries in the zip; they are made for the file inside
    // them.
    QCOMPARE(fileTree(program("Update")),
             QStringList({"lib/", "lib/plugins/", "lib/plugins/a.so", "nurvex", "share/", "share/empty/"}));
    QVERIFY(QFileInfo(program("Update/nurvex")).isExecutable());
    // Other users get no access at all to the unpacked files, and the group can neither read nor
    // enter the folder.
    QCOMPARE(
        QFileInfo(program("Update")).permissions() &
            (QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther | QFile::WriteOther),
        QFile::Permissions());
    // The script lies beside "Update", not in it, and is handed over together with the program
    // folder.
    QCOMPARE(m_launched, QStringList({program("upd.sh"), m_program->path()}));
    QFile script(program("upd.sh"));
    QVERIFY(script.open(QIODevice::ReadOnly));
    // The script must end this very process. The space after the number keeps 123 from matching a
    // longer one such as 1234.
    QVERIFY(
        script.readAll().contains("kill " + QByteArray::number(QCoreApplication::applicationPid()) + " "));
}

// The message tells how far the update got: not downloaded, not signed, or not unpacked.
void TestUpdateCheck::refusedPackagesInstallNothing_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("told");
    using namespace updatemessages;
    QTest::newRow("signed by someone else") << "stranger" << kNotSigned;
    QTest::newRow("no signature published") << "nosig" << kNotSigned;
    QTest::newRow("package altered after signing") << "altered" << kNotSigned;
    QTest::newRow("no package") << "nopackage" << kNotDownloaded;
    // From here to the "bomb" row the signature is good, so the refusal has to come from
    // unpacking.
    QTest::newRow("signed package with ../x") << "../x" << kNotUnpacked;
    QTest::newRow("signed package with an absolute path") << "/tmp/nurvex-update-escaped" << kNotUnpacked;
    QTest::newRow("signed package that is not a zip") << "notzip" << kNotUnpacked;
    QTest::newRow("signed package naming the installer script") << "upd.sh" << kNotUnpacked;
    QTest::newRow("signed package unpacking beyond the limit") << "bomb" << kNotUnpacked;
    // The padded package does not match its signature either, so being told kNotDownloaded shows
    // that the size limit acts before the signature check.
    QTest::newRow("package larger than the limit") << "large" << kNotDownloaded;
}

// The user said Yes: each refusal is told, and the refused package does not stay.
void TestUpdateCheck::refusedPackagesInstallNothing()
{
    QFETCH(QString, fault);
    QFETCH(QString, told);
    const TestSigningKey stranger;
    const QByteArray package = makeZip({{"nurvex", "new program"}});
    // This replaces the package from init(), whose signature no longer fits; each case below
    // serves what it needs.
    m_server->serve(PackagePath, package);
    if (fault == "stranger") {
        m_server->serve(SignaturePath, stranger.sign(package));
    } else if (fault == "nosig") {
        m_server->remove(SignaturePath);
    } else if (fault == "altered") {
        m_server->serve(SignaturePath, m_key->sign(package));
        // Both archives are well formed, so only the signature can tell them apart.
        m_server->serve(PackagePath, makeZip({{"nurvex", "other program"}}));
    } else if (fault == "nopackage") {
        m_server->remove(PackagePath);
    } else if (fault == "bomb" || fault == "large") {
        // 20000 equal bytes pack to less than 10000, as checked below. With either limit at 10000,
        // "bomb" passes the download and fails at 20000 unpacked bytes, while "large" is padded to
        // fail in the download.
        const QByteArray big = makeZip({{"nurvex", QByteArray(20000, 'x')}});
        m_server->serve(PackagePath, big);
        m_server->serve(SignaturePath, m_key->sign(big));
        m_env->config.set(fault == "bomb" ? "Update/MaxExtractedBytes" : "Update/MaxPackageBytes", "10000");
        QVERIFY(big.size() < 10000);
        if (fault == "large")
            m_server->serve(PackagePath, big + QByteArray(20000, '\0'));
    } else {
        // For the remaining faults the text itself is the name of the bad entry, placed after a
        // harmless one.
        const QByteArray bad = fault == "notzip" ? QByteArray("PK but not really")
                                                 : makeZip({{"nurvex", "new program"}, {fault, "escaped"}});
        m_server->serve(PackagePath, bad);
        m_server->serve(SignaturePath, m_key->sign(bad));
    }
    m_env->messages.answers = {true};

    run();

    QCOMPARE(m_env->messages.asked, QStringList({Offer}));
    QCOMPARE(m_env->messages.shown, QStringList({told}));
    QVERIFY(m_launched.isEmpty());
    // An empty "Update" is all that may stay: no package, no script, and not even the harmless
    // "nurvex" entry.
    QCOMPARE(fileTree(program()), QStringList({"Update/"}));
    QVERIFY(!QFileInfo::exists(QDir(m_program->path()).filePath("../x")));
    QVERIFY(!QFileInfo::exists("/tmp/nurvex-update-escaped"));
    QVERIFY(noticeShown().isNull());
}

// What is verified is what is installed: a file put in place of the saved
// package while the signature is fetched changes nothing.
void TestUpdateCheck::packageSwappedOnDiskIsNotTheOneInstalled()
{
    // This replaces the hook from init(). The signature is requested after the package has been
    // received and before it can be verified, which is the moment to swap the file.
    m_server->onRequest = [this](const QString& path) {
        if (path == SignaturePath)
            writeFileBytes(program("Nurvex.zip"), makeZip({{"nurvex", "planted program"}}));
    };
    m_env->messages.answers = {true};

    run();

    QCOMPARE(m_env->messages.shown, QStringList({StartAgain}));
    // "planted program" here would mean the archive was read back from disk after the check.
    QCOMPARE(fileBytes(program("Update/nurvex")), QByteArray("new program"));
    QCOMPARE(m_launched.size(), 2);
}

void TestUpdateCheck::updateFolderThatIsALinkIsLeftAlone()
{
    const QString elsewhere = m_outside->filePath("elsewhere");
    writeFileBytes(elsewhere + "/precious.txt", "keep me");
    // An ordinary "Update" folder is emptied and its permissions narrowed; done through this link,
    // that would hit files outside the program folder.
    QVERIFY(QFile::link(elsewhere, program("Update")));
    const QFile::Permissions before = QFileInfo(elsewhere).permissions();
    m_env->messages.answers = {true};

    run();

    QVERIFY(m_launched.isEmpty());
    QCOMPARE(m_env->messages.shown, QStringList());
    QCOMPARE(fileTree(elsewhere), QStringList({"precious.txt"}));
    // Changing permissions follows links, so the target's are compared as well as its files.
    QCOMPARE(QFileInfo(elsewhere).permissions(), before);
    QVERIFY(!QFileInfo::exists(program("upd.sh")));
}

// A server that ends the signature file with a line end still updates.
void TestUpdateCheck::signatureWithALineEndInstalls()
{
    const QByteArray package = makeZip({{"nurvex", "new program"}});
    m_server->serve(PackagePath, package);
    m_server->serve(SignaturePath, m_key->sign(package) + "\r\n");
    m_env->messages.answers = {true};

    run();

    QCOMPARE(m_env->messages.shown, QStringList({StartAgain}));
    QCOMPARE(fileBytes(program("Update/nurvex")), QByteArray("new program"));
    QCOMPARE(m_launched.size(), 2);
}

void TestUpdateCheck::installerThatDoesNotStartIsTold()
{
    // This test builds its own SoftwareUpdate, because the launcher in run() always reports
    // success.
    m_env->messages.answers = {true};
    SoftwareUpdate update(m_env->ctx, m_program->path());
    update.setLauncher([](const QString&, const QString&) { return false; });

    update.update_software();

    // StartAgain comes first: a script that does start ends the program, leaving no time to tell
    // it afterwards.
    QCOMPARE(m_env->messages.shown, QStringList({StartAgain, updatemessages::kNotStarted}));
    // After a failed start the script, the package and the unpacked files are all gone.
    QCOMPARE(fileTree(program()), QStringList({"Update/"}));
}

// Creates a QApplication, which the please-wait window needs.
QTEST_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
