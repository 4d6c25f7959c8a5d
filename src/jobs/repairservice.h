#pragma once

#include "jobs/stepchecks.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

// What the repair dialog's fields hold when it saves (money fields as shown).
struct RepairInput
{
    QString fee;
    QString cost;
    QString dateRepaired;
    QString description;
};

// Records a repair: fee, cost, date and description, then the remaining
// amount and status follow the new fee.
class RepairService
{
public:
    explicit RepairService(QSqlDatabase db) : m_db(std::move(db)) {}

    std::optional<Refusal> check(const RepairInput& input) const;
    // One transaction: the job row and its settlement. Throws DbError.
    void save(const QString& jobId, const RepairInput& input) const;

private:
    QSqlDatabase m_db;
};
