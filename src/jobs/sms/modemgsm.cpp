#include "jobs/sms/modemgsm.h"

#include "admin/settings/shopsettings.h"
#include "app/messages.h"
#include "data/database.h"
#include "data/sql.h"
#include "jobs/sms/serialports.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

// The modem conversation holds the window until the modem answers or the
// time-out passes; the wait cursor shows meanwhile that the program is at work.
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

ModemGsm::ModemGsm(SharedState& state, Database& db, Messages& messages)
    : m_state(state), m_db(db), m_messages(messages)
{}

void ModemGsm::open_gsm()
{
    if (!openFromSettings())
        m_messages.show(QStringLiteral("ارتباط با جی اس ام مودم برقرار نشد"), Messages::Icon::Error);
}

bool ModemGsm::openFromSettings()
{
    std::optional<ShopSettings> settings;
    try {
        settings = loadShopSettings(m_db.handle());
    } catch (const DbError&) {
        return false;
    }
    refreshShopTexts(m_state, settings);
    if (!settings)
        return false;
    bool isNumber = false;
    const qint32 speed = settings->speed.trimmed().toInt(&isNumber);
    if (!isNumber)
        return false;
    const QString device = serialports::device(settings->port);
    const BusyCursor busy;
    // A link already open on the same port and speed goes on as it is.
    return m_modem.isOpenOn(device, speed) || m_modem.open(device, speed);
}

void ModemGsm::send_sms_gsm(const QString& phone, const QString& msg)
{
    Modem::SendResult result;
    {
        const BusyCursor busy;
        result = m_modem.send(phone, msg);
    }
    // Only a broken link, a silent modem or an undiallable number is reported;
    // the modem refusing the message (ERROR, +CMS ERROR) is not.
    if (result == Modem::SendResult::Failed)
        m_messages.show(QStringLiteral("اشکال در ارسال پیامک لطفا مودم و تنظیمات مربوطه را بررسی کنید"),
                        Messages::Icon::Error);
}

void ModemGsm::close_gsm()
{
    m_modem.close();
}

std::unique_ptr<Gsm> makeModemGsm(SharedState& state, Database& db, Messages& messages)
{
    return std::make_unique<ModemGsm>(state, db, messages);
}
