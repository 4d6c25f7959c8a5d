#pragma once

struct AppContext;
class QWidget;

namespace report {
class Preview;
}

// The reports strip's debtors entry: rebuilds the table with the progress in
// `strip`'s caption, then previews the report.
void showDebtorsReport(AppContext& ctx, QWidget* strip, report::Preview& preview);
