#pragma once

#include "jobs/receipt/receipt.h"

struct AppContext;
class QWidget;
class ScreenRegistry;
struct SharedState;

namespace report {
class Preview;
}

// "Receipt", "IntakeTicket" and "Formcall": the register's receipt, ticket and contact buttons,
// acting on SelectedId; the intake dialog opens "IntakeTicket" for the job it has just saved.
// "DeviceLabels": the labels of SelectedJobIds, from the register or after an intake.
void registerReceiptScreens(ScreenRegistry& screens);

namespace receipt {

// The shop as the papers head it: the texts the program keeps, and the telephone of the settings now.
// Throws DbError.
Shop readShop(const QSqlDatabase& db, const SharedState& state);
// The register's receipt button: checks the selected job (SelectedId) and previews its receipt.
void showReceipt(AppContext& ctx, QWidget* parent, report::Preview& preview);
// The intake ticket of the selected job (SelectedId), whatever its step.
void showIntakeTicket(AppContext& ctx, QWidget* parent, report::Preview& preview);
// The labels of the jobs in SelectedJobIds, at the size and for the printer of the settings.
void showDeviceLabels(AppContext& ctx, QWidget* parent, report::Preview& preview);

} // namespace receipt
