#pragma once

#include "fakemodem.h"
#include "sms/outbox.h"
#include "sms/smssender.h"
#include "testenv.h"

// A sender on a pseudo-terminal modem, with short modem time-outs and a fast tick.
struct SmsRig
{
    explicit SmsRig(FakeModem::Behaviour behaviour = FakeModem::Behaviour::Accept);

    // Points the settings at `port` ("" for no modem chosen).
    void choosePort(const QString& port);
    qint64 queue(const QString& phone, const QString& text, const QString& solarDate = "1403/08/18");
    SmsRecord row(qint64 id) { return outbox().record(id); }
    Outbox outbox() { return Outbox(env.sql()); }
    // Moves the clock on and lets the sender look at the outbox.
    void advance(int seconds);

    TestEnv env;
    FakeModem modem;
    ManualClock& clock = env.clock;
    SmsSender sender{env.db, clock, SmsTiming{60, 20}, Modem::Timeouts{300, 300, 300}};
};
