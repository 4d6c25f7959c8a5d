/*
 * Reads and stores the shop settings for the dialog, and handles the modem test and the trial text
 * message. Database errors are caught here, so callers get default values or false instead of a
 * DbError. Saving writes everything in one transaction and only then updates the running program's
 * state and turns to the modem.
 */
#include "admin/ui/settingseditor.h"

#include "app/appcontext.h"
#include "app/gsm.h"
#include "app/messages.h"
#include "app/shoptexts.h"
#include "app/screenfailure.h"
#include "data/database.h"
#include "data/sql.h"
#include "sms/inbox.h"

#include <QDebug>

ShopSettings SettingsEditor::load()
{
    try {
        return loadShopSettings(m_ctx.db.handle()).value_or(ShopSettings());
    } catch (const DbError& error) {
        reportFailure(m_ctx.messages, QStringLiteral("خواندن تنظیمات با خطا روبرو شد"), error);
        return ShopSettings();
    }
}

// An optional argument left empty leaves its stored setting untouched.
bool SettingsEditor::save(const ShopSettings& typed, std::optional<bool> answering,
                          const std::optional<LabelSettings>& labels, std::optional<DigitSystem> digits)
{
    try {
        Transaction tx(m_ctx.db.handle());
        saveShopSettings(m_ctx.db.handle(), typed);
        if (answering)
            Inbox(m_ctx.db.handle()).setAnswering(*answering);
        if (labels)
            saveLabelSettings(m_ctx.db.handle(), *labels);
        if (digits)
            saveDigitSystem(m_ctx.db.handle(), *digits);
        // The commit comes last, so an error in any of the writes skips it along with the state
        // changes below.
        tx.commit();
    } catch (const DbError& error) {
        reportFailure(m_ctx.messages, QStringLiteral("ذخیره تنظیمات با خطا روبرو شد؛ تنظیمات ذخیره نشد"),
                      error);
        return false;
    }
    // The card number and holder keep their login values until the next login.
    refreshShopTexts(m_ctx.state, typed);
    // Changed only after the commit, so a failed save leaves the digits in use as they were.
    if (digits)
        m_ctx.state.Digits = *digits;
    m_ctx.gsm.open_gsm();
    offerTestSms(typed.company);
    // The result speaks for the stored settings alone; declining the test message or failing to
    // send it does not alter it.
    return true;
}

bool SettingsEditor::answering()
{
    try {
        return Inbox(m_ctx.db.handle()).answering();
    } catch (const DbError& error) {
        // Only logged, without a message to the user, and the box then shows as unchecked.
        qWarning() << "settings:" << error.what();
        return false;
    }
}

LabelSettings SettingsEditor::labels()
{
    try {
        return loadLabelSettings(m_ctx.db.handle());
    } catch (const DbError& error) {
        qWarning() << "settings:" << error.what();
        return LabelSettings();
    }
}

DigitSystem SettingsEditor::digits()
{
    try {
        return loadDigitSystem(m_ctx.db.handle());
    } catch (const DbError& error) {
        qWarning() << "settings:" << error.what();
        // Latin digits are the fallback when the setting cannot be read.
        return DigitSystem::Latin;
    }
}

// The body is the shop name just saved.
void SettingsEditor::offerTestSms(const QString& body)
{
    if (!m_ctx.messages.ask(QStringLiteral("آیا میخواهید پیامک تستی ارسال کنید؟"),
                            Messages::Icon::Information))
        return;
    // A cancelled box gives an empty number; the send then reports its failure.
    const QString number =
        m_ctx.messages.input(QStringLiteral("لطفا شماره موبایل را وارد نمایید"), QString(), QString())
            .value_or(QString());
    m_ctx.gsm.send_sms_gsm(number, body, SmsSubject{QString(), QString(), SmsStep::test});
}

void SettingsEditor::testModem(const ShopSettings& typed)
{
    if (typed.port.trimmed().isEmpty()) {
        m_ctx.messages.show(QStringLiteral("برای آزمایش مودم ابتدا پورت مودم را انتخاب کنید"),
                            Messages::Icon::Warning);
        return;
    }
    // Takes the port and speed from the caller's values rather than from the database, so unsaved
    // entries can be tested.
    const std::optional<ModemIdentity> identity = m_ctx.gsm.identify_gsm(typed.port, typed.speed);
    if (!identity) {
        m_ctx.messages.show(QStringLiteral("ارتباط با جی اس ام مودم برقرار نشد"), Messages::Icon::Error);
        return;
    }
    m_ctx.messages.show(describeModem(*identity), Messages::Icon::Information);
}
