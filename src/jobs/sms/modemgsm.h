#pragma once

#include "jobs/sms/gsm.h"
#include "jobs/sms/modem.h"

#include <memory>

class Database;
class Messages;
struct SharedState;

// The program's modem link: settings from TableSettings at every opening,
// the failures the user is told about, and the refusals that stay quiet.
class ModemGsm final : public Gsm
{
public:
    ModemGsm(SharedState& state, Database& db, Messages& messages);

    void open_gsm() override;
    void send_sms_gsm(const QString& phone, const QString& msg) override;
    void close_gsm() override;

    void setTimeouts(const Modem::Timeouts& timeouts) { m_modem.setTimeouts(timeouts); }

private:
    bool openFromSettings();

    SharedState& m_state;
    Database& m_db;
    Messages& m_messages;
    Modem m_modem;
};

std::unique_ptr<Gsm> makeModemGsm(SharedState& state, Database& db, Messages& messages);
