#include "admin/ui/softwareupdate.h"

#include "admin/update/httpget.h"
#include "admin/update/installerscript.h"
#include "admin/update/packageverifier.h"
#include "admin/update/safeextractor.h"
#include "admin/update/updatechecker.h"
#include "admin/update/updatemessages.h"
#include "app/appcontext.h"
#include "app/menu/pleasewait.h"
#include "app/messages.h"
#include "app/programconfig.h"
#include "data/datafiletrust.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int DownloadStallMs = 30000;
// A signature is 64 bytes; a little room for a server that adds a line end.
constexpr qint64 SignatureMaxBytes = 1024;
// Sound defaults for a program of this size, overridden in the configuration.
constexpr qint64 DefaultMaxPackageBytes = 256LL * 1024 * 1024;
constexpr qint64 DefaultMaxExtractedBytes = 1024LL * 1024 * 1024;

qint64 configuredBytes(const ProgramConfig& config, const char* key, qint64 fallback)
{
    bool ok = false;
    const qint64 bytes = config.value(QLatin1String(key)).toLongLong(&ok);
    return ok && bytes > 0 ? bytes : fallback;
}

// "Update" is emptied and filled by the program: it must be a folder of this
// user's own, never a link that would carry the removal and the files elsewhere.
// A missing folder is created owner-only.
bool ownUpdateFolder(const QString& folder)
{
    struct stat info;
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return errno == ENOENT && datafiles::makePrivateFolder(folder);
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    datafiles::tightenFolder(folder);
    return true;
}

QUrl configuredUrl(const ProgramConfig& config, const char* key)
{
    return QUrl(config.value(QLatin1String(key)), QUrl::StrictMode);
}

bool startDetached(const QString& script, const QString& programFolder)
{
    return QProcess::startDetached(QStringLiteral("/bin/sh"), {script}, programFolder);
}

bool saveFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

SoftwareUpdate::SoftwareUpdate(AppContext& ctx, QString programFolder, QWidget* parent)
    : m_ctx(ctx), m_programFolder(std::move(programFolder)), m_parent(parent), m_launcher(startDetached)
{}

SoftwareUpdate::~SoftwareUpdate() = default;

QString SoftwareUpdate::packagePath() const
{
    return QDir(m_programFolder).filePath(QStringLiteral("Nurvex.zip"));
}

QString SoftwareUpdate::updateFolder() const
{
    return QDir(m_programFolder).filePath(QStringLiteral("Update"));
}

// An update needs the program folder to write into (a system-wide install is
// updated by the system's own packages) and a key to check the package with.
bool SoftwareUpdate::canInstall() const
{
    const QFileInfo folder(m_programFolder);
    return folder.isDir() && folder.isWritable() &&
           PackageVerifier(m_ctx.config.value(QStringLiteral("Update/PublicKey"))).hasKey() &&
           configuredUrl(m_ctx.config, "Update/PackageUrl").isValid();
}

bool SoftwareUpdate::emptyUpdateFolder() const
{
    QDir(updateFolder()).removeRecursively();
    return datafiles::makePrivateFolder(updateFolder());
}

void SoftwareUpdate::update_software()
{
    if (!canInstall())
        return;
    const UpdateChecker checker(m_network, configuredUrl(m_ctx.config, "Update/VersionUrl"));
    if (!checker.newVersion(m_ctx.state.ProgramVersion))
        return;
    QFile::remove(packagePath());
    if (!ownUpdateFolder(updateFolder())) {
        qWarning("update refused: %s is not a folder of this user's own", qPrintable(updateFolder()));
        return;
    }
    if (!m_ctx.messages.ask(QStringLiteral("نسخه برنامه شما قدیمی می باشد آیا مایل به اپدیت می باشید؟"),
                            Messages::Icon::Information))
        return;
    // The user asked for the update: from here on a refusal is told, and nothing refused stays behind.
    const QString refusal = ReciveUpdate();
    m_wait.reset();
    if (refusal.isEmpty())
        return;
    QFile::remove(packagePath());
    m_ctx.messages.show(refusal, Messages::Icon::Warning);
}

QString SoftwareUpdate::ReciveUpdate()
{
    m_wait = std::make_unique<PleaseWait>(m_parent);
    m_wait->showNow();
    const QUrl packageUrl = configuredUrl(m_ctx.config, "Update/PackageUrl");
    const std::optional<QByteArray> package =
        httpGet(m_network, packageUrl, DownloadStallMs,
                configuredBytes(m_ctx.config, "Update/MaxPackageBytes", DefaultMaxPackageBytes));
    if (!package || !saveFile(packagePath(), *package)) {
        qWarning("update package not downloaded from %s", qPrintable(packageUrl.toDisplayString()));
        return updatemessages::kNotDownloaded;
    }
    return EndUpdate(*package);
}

QString SoftwareUpdate::EndUpdate(const QByteArray& package)
{
    const QUrl signatureUrl(configuredUrl(m_ctx.config, "Update/PackageUrl").toString() +
                            QStringLiteral(".sig"));
    const std::optional<QByteArray> signature =
        httpGet(m_network, signatureUrl, DownloadStallMs, SignatureMaxBytes);
    const PackageVerifier verifier(m_ctx.config.value(QStringLiteral("Update/PublicKey")));
    if (!signature || !verifier.verify(package, *signature)) {
        qWarning("update package refused: its signature is missing or wrong");
        return updatemessages::kNotSigned;
    }
    if (!ownUpdateFolder(updateFolder())) {
        qWarning("update refused: %s is not a folder of this user's own", qPrintable(updateFolder()));
        return updatemessages::kNoUpdateFolder;
    }
    // "Update" holds this package alone: files left by an earlier attempt would be installed with it.
    const SafeExtractor::Limits limits{
        configuredBytes(m_ctx.config, "Update/MaxExtractedBytes", DefaultMaxExtractedBytes),
        {InstallerScript::fileName()}};
    QString error;
    if (!emptyUpdateFolder() || !SafeExtractor::extract(package, updateFolder(), limits, &error) ||
        !InstallerScript::write(m_programFolder, QCoreApplication::applicationPid(), &error)) {
        qWarning("update package not installed: %s", qPrintable(error));
        emptyUpdateFolder();
        return updatemessages::kNotUnpacked;
    }
    m_wait.reset();
    m_ctx.messages.show(QStringLiteral("لطفا برنامه را مجددا اجرا کنید"), Messages::Icon::Information);
    const QString script = QDir(m_programFolder).filePath(InstallerScript::fileName());
    if (!m_launcher(script, m_programFolder)) {
        qWarning("the update installer %s could not be started", qPrintable(script));
        QFile::remove(script);
        emptyUpdateFolder();
        return updatemessages::kNotStarted;
    }
    return QString();
}
