#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

struct ReturnInput
{
    QString dateReturned;
    QString reason;
};

// Returns a device unrepaired: the job's payment rows go, its price and
// balance become 0 and it is marked unrepairable.
class ReturnService
{
public:
    explicit ReturnService(QSqlDatabase db) : m_db(std::move(db)) {}

    std::optional<QString> check(const ReturnInput& input) const;
    // One transaction: the payment rows and the job row. Throws DbError.
    void save(const QString& jobId, const ReturnInput& input) const;

private:
    QSqlDatabase m_db;
};
