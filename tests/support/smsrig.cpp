/*
 * Sets up a sender against a fake modem, with helpers that queue a text and let time pass. Queued
 * messages share the same fixed job details.
 */
#include "smsrig.h"

#include "data/shopsettings.h"

SmsRig::SmsRig(FakeModem::Behaviour behaviour) : modem(behaviour)
{
    choosePort(modem.device());
}

void SmsRig::choosePort(const QString& port)
{
    saveShopSettings(env.sql(), ShopSettings{"تعمیرگاه پارس", "", port, "9600", "", "", "", ""});
}

qint64 SmsRig::queue(const QString& phone, const QString& text, const QString& solarDate)
{
    return outbox().add(
        SmsDraft{"1403", "5", "152", SmsStep::repair, phone, text, "admin", solarDate, "10:00:00"});
}

void SmsRig::advance(int seconds)
{
    // The clock moves first, so the tick sees the new time.
    clock.advance(seconds);
    sender.tick();
}
