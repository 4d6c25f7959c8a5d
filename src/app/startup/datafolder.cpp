#include "app/startup/datafolder.h"

#include "app/messages.h"
#include "data/dataroot.h"

#include <QDir>
#include <QSettings>

namespace {

const QString kRememberedKey = QStringLiteral("DataFolder");

QString question(DataFolderState state, bool chosenBefore, const QString& folder)
{
    const QString shown = QDir::toNativeSeparators(folder);
    if (!chosenBefore)
        return QStringLiteral("نرم افزار برای نخستین بار اجرا می شود و اطلاعات فروشگاه در این پوشه "
                              "نگهداری خواهد شد:\n%1\n\nآیا پرونده های تازه اطلاعات ساخته شود؟")
            .arg(shown);
    const QString what = state == DataFolderState::Missing
                             ? QStringLiteral("پوشه اطلاعات فروشگاه پیدا نشد:\n%1")
                             : QStringLiteral("در پوشه اطلاعات فروشگاه هیچ پایگاه داده ای نیست:\n%1");
    return what.arg(shown) +
           QStringLiteral("\n\nاگر پوشه جابجا شده یا دیسک آن وصل نیست، «خیر» را بزنید، پوشه را "
                          "برگردانید و برنامه را دوباره اجرا کنید.\nآیا پرونده های تازه و خالی در این "
                          "پوشه ساخته شود؟");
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

bool DataFolder::confirm(Messages& messages) const
{
    const DataFolderState state = dataFolderState(m_root);
    if (state == DataFolderState::HoldsDatabase)
        return true;
    if (!messages.ask(question(state, m_chosenBefore, m_root), Messages::Icon::Warning, Messages::Answer::No))
        return false;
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
