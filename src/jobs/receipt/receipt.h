#pragma once

#include "reports/engine/reportlayout.h"

#include <QSqlDatabase>
#include <optional>

struct AppContext;
struct SharedState;
class QWidget;

namespace report {
class Preview;
}

// The A5 paper a customer and the repairer sign for a repaired job.
namespace receipt {

// The job's values as the receipt prints them, each trimmed.
struct Job
{
    QString customer;
    QString accountName;
    QString repairDate;
    QString deliveryDate;
    QString deliveryNote;
    QString returnDate;
    QString price;
    QString remaining;
};

std::optional<Job> readJob(const QSqlDatabase& db, const QString& jobId);
// Why no receipt can be printed for the job, or empty when it can.
QString refusal(const Job& job);
// The delivery note on one line: trimmed, every CR and every LF a "-".
QString noteLine(const QString& note);
report::Document document(const Job& job, const SharedState& state);

// The register's receipt button: checks the selected job (SelectedId) and previews its receipt.
void showReceipt(AppContext& ctx, QWidget* parent, report::Preview& preview);

} // namespace receipt
