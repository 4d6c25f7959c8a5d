#include "sms/ui/outboxgsm.h"

#include "app/messages.h"
#include "app/sharedstate.h"
#include "app/shoptexts.h"
#include "core/clock.h"
#include "core/pdu.h"
#include "core/solardate.h"
#include "data/database.h"
#include "data/sql.h"
#include "sms/outbox.h"
#include "sms/serialports.h"
#include "sms/smssender.h"

#include <QCursor>
#include <QDebug>
#include <QGuiApplication>

namespace {

// The modem test holds the settings dialog until the modem has answered; the
// wait cursor shows meanwhile that the program is at work.
class BusyCursor
{
public:
    BusyCursor() : m_shown(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (m_shown)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor()
    {
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool m_shown;
};

} // namespace

OutboxGsm::OutboxGsm(SharedState& state, Database& db, Messages& messages, SmsSender& sender,
                     const Clock& clock)
    : m_state(state), m_db(db), m_messages(messages), m_sender(sender), m_clock(clock)
{}

void OutboxGsm::open_gsm()
{
    try {
        refreshShopTexts(m_state, loadShopSettings(m_db.handle()));
    } catch (const DbError& error) {
        qWarning() << "sms: settings unreadable:" << error.what();
    }
}

void OutboxGsm::send_sms_gsm(const QString& phone, const QString& msg, const SmsSubject& subject)
{
    // A number no phone can dial would only fail later, out of the user's sight.
    if (pdu::address(phone).isEmpty()) {
        m_messages.show(QStringLiteral("اشکال در ارسال پیامک لطفا مودم و تنظیمات مربوطه را بررسی کنید"),
                        Messages::Icon::Error);
        return;
    }
    // Date and time from one reading: a text queued just after midnight carries the new day.
    const QDateTime now = m_clock.now().toLocalTime();
    const SmsDraft draft{m_state.FiscalYear,
                         subject.jobId,
                         subject.jobCode,
                         subject.step,
                         phone,
                         msg,
                         m_state.CurrentUserName,
                         solar::text(now.date()),
                         now.toString(QStringLiteral("HH:mm:ss"))};
    try {
        Outbox(m_db.handle()).add(draft);
    } catch (const DbError& error) {
        qWarning() << "sms: not queued:" << error.what();
        m_messages.show(QStringLiteral("پیامک در صف ارسال ثبت نشد؛ پیامک ارسال نمی شود"),
                        Messages::Icon::Error);
        return;
    }
    m_sender.tick();
}

std::optional<ModemIdentity> OutboxGsm::identify_gsm(const QString& port, const QString& speed)
{
    bool isNumber = false;
    const qint32 bitsPerSecond = speed.trimmed().toInt(&isNumber);
    if (port.trimmed().isEmpty() || !isNumber || bitsPerSecond <= 0)
        return std::nullopt;
    const BusyCursor busy;
    return m_sender.identify(serialports::device(port), bitsPerSecond);
}
