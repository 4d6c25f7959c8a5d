#include "app/startup/firststart.h"

#include "admin/ui/formlegacyimport.h"
#include "admin/legacyimport/legacyimport.h"
#include "app/login/loginmessages.h"
#include "app/messages.h"
#include "app/startup/singleinstance.h"
#include "core/bidi.h"
#include "data/serverschema.h"

#include <QApplication>
#include <QDebug>
#include <QDir>

FirstStart::FirstStart(Messages& messages, const DataFolder& folder, DatabaseServer server,
                       FolderChooser chooseFolder)
    : m_messages(messages), m_folder(folder), m_server(std::move(server)),
      m_chooseFolder(std::move(chooseFolder))
{}

bool FirstStart::run()
{
    for (;;) {
        switch (ask()) {
        case StartChoice::ShopFound:
        case StartChoice::NewFiles:
            return true;
        case StartChoice::Quit:
            return false;
        case StartChoice::ImportLegacy:
            if (importLegacy())
                return true;
            break;
        }
    }
}

StartChoice FirstStart::ask()
{
    if (!m_server.onServer())
        return m_folder.confirm(m_messages);
    QString error;
    if (serverHasShop(m_server, &error))
        return StartChoice::ShopFound;
    // A server out of reach is no empty shop: the login's open names it.
    if (!error.isEmpty()) {
        qWarning().noquote() << "cannot ask the server whether it holds the shop:" << error;
        return StartChoice::ShopFound;
    }
    return askHowToBegin(m_messages, QStringLiteral("سرور اطلاعات هنوز اطلاعات فروشگاهی ندارد:\n%1")
                                         .arg(bidi::leftToRight(m_server.display())));
}

bool FirstStart::importLegacy()
{
    QWidget* parent = QApplication::activeWindow();
    const QString source = m_chooseFolder(parent);
    if (source.isEmpty())
        return false;
    const QString dataRoot = m_folder.root();
    LegacyImport import(source, dataRoot, m_server);
    if (!import.open()) {
        m_messages.show(import.userMessage(), Messages::Icon::Error);
        return false;
    }
    if (!m_messages.ask(
            QStringLiteral("در «%1» این اطلاعات پیدا شد:\n\n%2\n\nآیا این اطلاعات به برنامه آورده "
                           "شود؟")
                .arg(bidi::leftToRight(QDir::toNativeSeparators(source)), import.survey().text()),
            Messages::Icon::Question, Messages::Answer::Yes))
        return false;
    // A folder made for the import alone goes again when nothing came of it.
    const bool folderExisted = QDir(dataRoot).exists();
    if (writeShop(import, parent))
        return true;
    if (!folderExisted)
        QDir().rmdir(dataRoot);
    return false;
}

bool FirstStart::writeShop(LegacyImport& import, QWidget* parent)
{
    if (!m_folder.make(m_messages))
        return false;
    // Nothing may write the shop's files while they are made: a second copy started now is kept out.
    SingleInstance instance(m_folder.root());
    if (!instance.acquire()) {
        m_messages.show(login::kAlreadyRunning, Messages::Icon::Warning);
        return false;
    }
    FormLegacyImport form(import, parent);
    if (form.exec() == QDialog::Accepted)
        return true;
    qWarning().noquote() << "the earlier version's files were not imported:" << import.errorText();
    m_messages.show(import.userMessage(), Messages::Icon::Error);
    return false;
}
