#pragma once

#include "sms/modemidentity.h"
#include "sms/smssubject.h"

#include <QString>
#include <optional>

// The modem link every screen uses to text customers. The program's one link
// lives for the whole run. A text handed to it is kept in the outbox and sent
// in the background; the caller never waits for the modem.
class Gsm
{
public:
    virtual ~Gsm() = default;
    // Re-reads the settings (and refreshes ShopName, ShopMessage, ShopAddress).
    virtual void open_gsm() = 0;
    // Queues one SMS; returns once it is written down.
    virtual void send_sms_gsm(const QString& phone, const QString& msg, const SmsSubject& subject) = 0;
    // Asks the modem on `port` at `speed` who it is and how its network is;
    // empty when it cannot be reached. The caller waits, with a sign of it.
    virtual std::optional<ModemIdentity> identify_gsm(const QString& port, const QString& speed) = 0;
    // The caller needs the link no longer.
    virtual void close_gsm() = 0;
};
