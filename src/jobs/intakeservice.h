#pragma once

#include "jobs/stepchecks.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

// What the intake dialog's fields hold when it saves.
struct IntakeInput
{
    QString code;
    QString oldCode;
    QString deviceName;
    QString accountName;
    QString phone;
    QString customer;
    QString dateReceived;
    QString fault;
    // The code the dialog proposed for a new job; empty when editing.
    QString proposedCode;
};

// A job just taken in.
struct IntakeSaved
{
    QString id;
    qint64 code = 0;
    // The proposed code was taken by another counter meanwhile, so the job got the next free one.
    bool codeMoved = false;
};

// Receives a device as a new job, or rewrites the intake data of a job.
class IntakeService
{
public:
    explicit IntakeService(const QSqlDatabase& db) : m_db(db) {}

    // The message of the first rule the input breaks; nullopt when it may be saved.
    std::optional<Refusal> check(const IntakeInput& input) const;
    // Writes a new job with the status "received". A job whose proposed code another
    // counter took meanwhile gets the next free code. Throws DbError.
    IntakeSaved create(const IntakeInput& input) const;
    // Rewrites the intake data of the job `id`, its code as typed. Throws DbError.
    void update(const QString& id, const IntakeInput& input) const;

private:
    QSqlDatabase m_db;
};
