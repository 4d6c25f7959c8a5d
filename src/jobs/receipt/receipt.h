#pragma once

#include "print/reportlayout.h"

#include <QSqlDatabase>
#include <optional>

// The papers a job's customer takes away: the A5 receipt the customer and the
// repairer sign for a repaired job, and the intake ticket.
namespace receipt {

// The job's values as the papers print them, each trimmed.
struct Job
{
    QString code;
    QString deviceName;
    QString phone;
    QString dateReceived;
    QString fault;
    QString customer;
    QString accountName;
    QString repairDate;
    QString deliveryDate;
    QString deliveryNote;
    QString returnDate;
    QString price;
    QString remaining;
    // What the papers' barcode holds (barcodeText of the year and the code); none when empty.
    QString barcode;
};

// The head of every paper: the shop's name and the telephone of its settings.
struct Shop
{
    QString name;
    QString phone;
    QString address;
    QString message;
};

// Told when a paper's job or shop cannot be read.
inline const QString kJobNotRead = QStringLiteral("خطا در خواندن اطلاعات دستگاه");

std::optional<Job> readJob(const QSqlDatabase& db, const QString& jobId);
// The telephone on the papers: the modem's number as the settings hold it now. Throws DbError.
QString shopPhone(const QSqlDatabase& db);
// The customer and the account customer, with a "-" between them only when both are there.
QString customerLine(const Job& job);
// Why no receipt can be printed for the job, or empty when it can.
QString refusal(const Job& job);
// The delivery note on one line: trimmed, every CR and every LF a "-".
QString noteLine(const QString& note);
report::Document document(const Job& job, const Shop& shop);

} // namespace receipt
