#pragma once

#include <QString>

class QSqlRecord;

// One repair job as the register and its dialogs read it: every text trimmed,
// an absent value empty, amounts as stored (empty when not set yet).
struct Job
{
    QString id;
    QString code;
    QString oldCode;
    QString deviceName;
    QString customer;
    QString accountId;
    QString accountName;
    QString phone;
    QString dateReceived;
    QString faultDescription;
    QString status;
    QString dateRepaired;
    QString repairDescription;
    QString cost;
    QString price;
    QString dateReturned;
    QString returnDescription;
    QString dateDelivered;
    QString deliveryDescription;

    static Job fromRecord(const QSqlRecord& record);
    // The price as a whole number; 0 when the job has none yet.
    qint64 priceAmount() const;
};

// Status values written by the job steps themselves (the settlement
// computation writes the others).
namespace jobstatus {
inline const QString kReceived = QStringLiteral("نامشخص");
inline const QString kUnrepairable = QStringLiteral("غیرقابل تعمیر");
} // namespace jobstatus
