#pragma once

#include <QString>

// What a text tells of; the step keys are stored with it in the outbox.
namespace SmsStep {
inline const QString intake = QStringLiteral("intake");
inline const QString repair = QStringLiteral("repair");
inline const QString unrepairable = QStringLiteral("return");
inline const QString delivery = QStringLiteral("delivery");
inline const QString card = QStringLiteral("card");
inline const QString test = QStringLiteral("test");
inline const QString answer = QStringLiteral("answer"); // to a customer who asked by SMS
} // namespace SmsStep

// The job a text is about (empty for a test text) and the step it tells of.
struct SmsSubject
{
    QString jobId;
    QString jobCode;
    QString step;
};
