#pragma once

#include "app/gsm.h"

#include <QList>
#include <QPair>

// A modem link that only records what the screens asked of it.
class RecordingGsm final : public Gsm
{
public:
    void open_gsm() override { ++opens; }
    void send_sms_gsm(const QString& phone, const QString& msg, const SmsSubject& subject) override
    {
        sent << qMakePair(phone, msg);
        subjects << subject;
    }
    void close_gsm() override { ++closes; }
    std::optional<ModemIdentity> identify_gsm(const QString& port, const QString& speed) override
    {
        identified << qMakePair(port, speed);
        return identity;
    }

    int opens = 0;
    int closes = 0;
    QList<QPair<QString, QString>> sent;
    QList<SmsSubject> subjects;
    QList<QPair<QString, QString>> identified;
    std::optional<ModemIdentity> identity; // what the modem test finds
};
