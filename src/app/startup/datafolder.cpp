#include "app/startup/datafolder.h"

#include "app/messages.h"
#include "data/dataroot.h"

#include <QDir>
#include <QSettings>

namespace {

const QString kRememberedKey = QStringLiteral("DataFolder");

QString situation(DataFolderState state, bool chosenBefore, const QString& folder)
{
    const QString shown = QDir::toNativeSeparators(folder);
    if (!chosenBefore)
        return QStringLiteral("نرم افزار برای نخستین بار اجرا می شود و اطلاعات فروشگاه در این پوشه "
                              "نگهداری خواهد شد:\n%1")
            .arg(shown);
    const QString what = state == DataFolderState::Missing
                             ? QStringLiteral("پوشه اطلاعات فروشگاه پیدا نشد:\n%1")
                             : QStringLiteral("در پوشه اطلاعات فروشگاه هیچ پایگاه داده ای نیست:\n%1");
    return what.arg(shown) +
           QStringLiteral("\n\nاگر پوشه جابجا شده یا دیسک آن وصل نیست، «خروج» را بزنید، پوشه را "
                          "برگردانید و برنامه را دوباره اجرا کنید.");
}

} // namespace

DataFolder::DataFolder(QSettings& userSettings, const QString& configuredFolder,
                       const QString& userDataFolder)
    : m_settings(userSettings)
{
    const QString remembered = m_settings.value(kRememberedKey).toString();
    m_root = chooseDataRoot(configuredFolder, remembered, userDataFolder);
    m_chosenBefore = !configuredFolder.trimmed().isEmpty() || !remembered.trimmed().isEmpty();
}

StartChoice askHowToBegin(Messages& messages, const QString& situation)
{
    const QStringList answers{QStringLiteral("اطلاعات تازه و خالی"),
                              QStringLiteral("آوردن از پرونده های نسخه پیشین"), QStringLiteral("خروج")};
    const int quit = int(answers.size()) - 1;
    switch (messages.choose(situation +
                                QStringLiteral("\n\nبا اطلاعات تازه و خالی آغاز شود، یا اطلاعات پرونده های "
                                               "نسخه پیشین برنامه آورده شود؟"),
                            answers, quit, Messages::Icon::Warning)) {
    case 0:
        return StartChoice::NewFiles;
    case 1:
        return StartChoice::ImportLegacy;
    default:
        return StartChoice::Quit;
    }
}

StartChoice DataFolder::confirm(Messages& messages) const
{
    const DataFolderState state = dataFolderState(m_root);
    if (state == DataFolderState::HoldsDatabase)
        return StartChoice::ShopFound;
    const StartChoice choice = askHowToBegin(messages, situation(state, m_chosenBefore, m_root));
    return choice != StartChoice::NewFiles || make(messages) ? choice : StartChoice::Quit;
}

bool DataFolder::make(Messages& messages) const
{
    if (QDir().mkpath(m_root))
        return true;
    messages.show(QStringLiteral("پوشه اطلاعات ساخته نشد:\n%1").arg(QDir::toNativeSeparators(m_root)),
                  Messages::Icon::Error);
    return false;
}

void DataFolder::remember()
{
    m_settings.setValue(kRememberedKey, m_root);
    m_settings.sync();
}
