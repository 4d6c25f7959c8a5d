#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QString>
#include <functional>
#include <memory>

struct AppContext;
class PleaseWait;
class QWidget;

// The update after login: asks the server for its version, offers a different
// one, downloads the package and its signature, extracts a verified package
// into "Update" in the program folder and starts the installer script.
// Addresses and key come from the configuration ("Update/VersionUrl",
// "Update/PackageUrl", "Update/PublicKey"); without them nothing is checked.
// "Update/MaxPackageBytes" and "Update/MaxExtractedBytes" bound the download
// and what it unpacks to (256 MiB and 1 GiB when not set).
class SoftwareUpdate
{
public:
    // Starts the installer script apart from this program; true when it started.
    using Launcher = std::function<bool(const QString& script, const QString& programFolder)>;

    SoftwareUpdate(AppContext& ctx, QString programFolder, QWidget* parent = nullptr);
    ~SoftwareUpdate();

    void setLauncher(Launcher launcher) { m_launcher = std::move(launcher); }

    // The check and the offer. A failure before the offer goes to the log
    // only; once the user has said Yes, every refusal is told in a sentence
    // and the refused package is deleted: nothing is installed and the next
    // login offers again.
    void update_software();

    QString packagePath() const;
    QString updateFolder() const;

private:
    // Downloads the package under the please-wait window and installs it.
    // Each returns the refusal to tell, or an empty text once the installer runs.
    QString ReciveUpdate();
    // Verifies the downloaded bytes and extracts those same bytes, writes and
    // starts the installer.
    QString EndUpdate(const QByteArray& package);
    bool canInstall() const;
    // Leaves "Update" empty and owner-only; false when it cannot be made.
    bool emptyUpdateFolder() const;

    AppContext& m_ctx;
    QString m_programFolder;
    QWidget* m_parent;
    Launcher m_launcher;
    QNetworkAccessManager m_network;
    // Shown from the start of the download until the package is installed or given up.
    std::unique_ptr<PleaseWait> m_wait;
};
