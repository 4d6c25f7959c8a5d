/*
 * Turns the selection kept in the shared state into previewed papers, or into the contact dialog,
 * and registers each under the name it is opened by. The receipt and the intake ticket read job
 * and shop together through readSelected, build a report document, give it the state's digits and
 * pass it to the preview; the labels read their own list of ids. The opener must therefore set
 * SelectedId or SelectedJobIds first. A failed database read ends in a message and no window.
 */
#include "jobs/ui/receiptscreens.h"

#include "app/appcontext.h"
#include "app/messages.h"
#include "app/screenfailure.h"
#include "app/screens.h"
#include "data/database.h"
#include "data/sql.h"
#include "jobs/receipt/devicelabel.h"
#include "jobs/receipt/intaketicket.h"
#include "data/shopsettings.h"
#include "jobs/receipt/jobbarcode.h"
#include "jobs/ui/formcall.h"
#include "reports/ui/reportpreview.h"

namespace receipt {

// The kept texts are trimmed, so one holding only blanks becomes empty; the telephone is read
// through the database on each call.
Shop readShop(const QSqlDatabase& db, const SharedState& state)
{
    return Shop{state.ShopName.trimmed(), shopPhone(db), state.ShopAddress.trimmed(),
                state.ShopMessage.trimmed()};
}

namespace {

struct Selected
{
    Job job;
    Shop shop;
};

// The selected job (SelectedId) and the shop; nullopt when there is none or a read failed (shown).
std::optional<Selected> readSelected(AppContext& ctx)
{
    try {
        std::optional<Job> job = readJob(ctx.db.handle(), ctx.state.SelectedId);
        if (!job)
            return std::nullopt;
        // Replaces whatever barcode the job was read with by one made from the state's fiscal year
        // and the job's code, so the state must still stand in the year the job belongs to.
        job->barcode = barcodeText(ctx.state.FiscalYear, job->code);
        return Selected{*job, readShop(ctx.db.handle(), ctx.state)};
    } catch (const DbError& error) {
        // The message is shown here because callers get the same nullopt for a failed read as for
        // a missing job, which passes silently.
        reportFailure(ctx.messages, kJobNotRead, error);
        return std::nullopt;
    }
}

} // namespace

void showReceipt(AppContext& ctx, QWidget* parent, report::Preview& preview)
{
    const std::optional<Selected> selected = readSelected(ctx);
    if (!selected)
        return;
    // An empty text means the receipt may be shown; otherwise the text is the reason, and no
    // preview opens.
    const QString problem = refusal(selected->job);
    if (!problem.isEmpty()) {
        ctx.messages.show(problem, Messages::Icon::Information);
        return;
    }
    report::Document receipt = document(selected->job, selected->shop);
    receipt.digits = ctx.state.Digits;
    preview.show(receipt, 100, parent);
}

void showIntakeTicket(AppContext& ctx, QWidget* parent, report::Preview& preview)
{
    const std::optional<Selected> selected = readSelected(ctx);
    if (!selected)
        return;
    report::Document ticket = intakeTicket(selected->job, selected->shop);
    ticket.digits = ctx.state.Digits;
    preview.show(ticket, 100, parent);
}

void showDeviceLabels(AppContext& ctx, QWidget* parent, report::Preview& preview)
{
    QVector<Job> jobs;
    LabelSettings settings;
    try {
        settings = loadLabelSettings(ctx.db.handle());
        // Labels follow the order of the ids, and an id without a job is skipped: of three ids
        // with the second gone, two labels remain. A database error on one id drops the whole
        // batch.
        for (const QString& id : ctx.state.SelectedJobIds) {
            if (std::optional<Job> job = readJob(ctx.db.handle(), id)) {
                job->barcode = barcodeText(ctx.state.FiscalYear, job->code);
                jobs << *job;
            }
        }
    } catch (const DbError& error) {
        reportFailure(ctx.messages, kJobNotRead, error);
        return;
    }
    if (jobs.isEmpty())
        return;
    // A label is small: shown large enough to read its lines.
    report::Document labels = deviceLabels(jobs, labelSizeOf(settings.size), settings.printer);
    labels.digits = ctx.state.Digits;
    preview.show(labels, 300, parent);
}

} // namespace receipt

void registerReceiptScreens(ScreenRegistry& screens)
{
    screens.add(QStringLiteral("Receipt"), [](AppContext& ctx, QWidget* parent) {
        report::PrintPreview preview(ctx.messages);
        receipt::showReceipt(ctx, parent, preview);
    });
    screens.add(QStringLiteral("IntakeTicket"), [](AppContext& ctx, QWidget* parent) {
        report::PrintPreview preview(ctx.messages);
        receipt::showIntakeTicket(ctx, parent, preview);
    });
    screens.add(QStringLiteral("DeviceLabels"), [](AppContext& ctx, QWidget* parent) {
        report::PrintPreview preview(ctx.messages);
        receipt::showDeviceLabels(ctx, parent, preview);
    });
    screens.add(QStringLiteral("Formcall"), [](AppContext& ctx, QWidget* parent) {
        Formcall dialog(ctx, parent);
        try {
            // Filled before it is shown, so a false answer or a failed read means the dialog never
            // appears.
            if (!dialog.fill(ctx.state.SelectedId))
                return;
        } catch (const DbError& error) {
            reportFailure(ctx.messages, QStringLiteral("خطا در خواندن اطلاعات تماس"), error);
            return;
        }
        dialog.exec();
    });
}
