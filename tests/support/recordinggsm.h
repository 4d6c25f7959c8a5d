#pragma once

#include "jobs/sms/gsm.h"

#include <QList>
#include <QPair>

// A modem link that only records what the screens asked of it.
class RecordingGsm final : public Gsm
{
public:
    void open_gsm() override { ++opens; }
    void send_sms_gsm(const QString& phone, const QString& msg) override { sent << qMakePair(phone, msg); }
    void close_gsm() override { ++closes; }

    int opens = 0;
    int closes = 0;
    QList<QPair<QString, QString>> sent;
};
