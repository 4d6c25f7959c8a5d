#pragma once

#include "app/gsm.h"

// A modem that sends nothing, for timing what does not need one.
class SilentGsm final : public Gsm
{
public:
    void open_gsm() override {}
    void send_sms_gsm(const QString&, const QString&, const SmsSubject&) override {}
    void close_gsm() override {}
    std::optional<ModemIdentity> identify_gsm(const QString&, const QString&) override
    {
        return std::nullopt;
    }
};
