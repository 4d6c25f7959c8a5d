#pragma once

#include "app/gsm.h"

class Database;
class Messages;
class Clock;
class SmsSender;
struct SharedState;

// The program's modem link: a text is written to the outbox and the sender
// is woken; the modem itself is only ever touched by the sender's worker.
class OutboxGsm final : public Gsm
{
public:
    OutboxGsm(SharedState& state, Database& db, Messages& messages, SmsSender& sender, const Clock& clock);

    void open_gsm() override;
    void send_sms_gsm(const QString& phone, const QString& msg, const SmsSubject& subject) override;
    std::optional<ModemIdentity> identify_gsm(const QString& port, const QString& speed) override;
    // The sender closes the port itself once it has been quiet for a while.
    void close_gsm() override {}

private:
    SharedState& m_state;
    Database& m_db;
    Messages& m_messages;
    SmsSender& m_sender;
    const Clock& m_clock;
};
