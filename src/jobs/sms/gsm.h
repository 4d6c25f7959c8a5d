#pragma once

#include <QString>

// The modem link every screen uses to text customers. The program's one link
// lives for the whole run; failures are shown to the user by the link itself
// and never undo what the calling screen saved.
class Gsm
{
public:
    virtual ~Gsm() = default;
    // Re-reads the settings (and refreshes ShopName, ShopMessage, ShopAddress), then opens the modem.
    virtual void open_gsm() = 0;
    // Sends one SMS; blocks until the modem has answered or timed out.
    virtual void send_sms_gsm(const QString& phone, const QString& msg) = 0;
    virtual void close_gsm() = 0;
};
