#include "jobs/receipt/receipt.h"

#include "app/appcontext.h"
#include "app/messages.h"
#include "data/database.h"
#include "data/sql.h"
#include "reports/engine/reportpreview.h"

namespace receipt {
namespace {

constexpr auto kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr auto kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr auto kCentre = Qt::AlignHCenter | Qt::AlignVCenter;

void addFrames(report::Band& band)
{
    band.rect({5.8, 25.3, 196.0, 75.0}, Qt::white, true);
    band.line({56.3, 25.8}, {56.3, 34.8});
    for (double y : {35.3, 81.9, 91.2})
        band.line({6.0, y}, {202.0, y});
    band.line({2.0, 5.5}, {204.8, 5.5});
    band.line({2.0, 5.5}, {2.0, 101.7});
    band.line({204.8, 5.5}, {204.8, 101.7});
    band.line({2.0, 101.7}, {204.8, 101.7});
}

} // namespace

std::optional<Job> readJob(const QSqlDatabase& db, const QString& jobId)
{
    QSqlQuery row =
        runSql(db, QStringLiteral("select * from TableTamirat where id = :p1"), {{"p1", jobId.trimmed()}});
    if (jobId.trimmed().isEmpty() || !row.next())
        return std::nullopt;
    const auto text = [&](const char* column) { return columnText(row, QLatin1String(column)); };
    return Job{text("customer"),     text("tamirkar_name"), text("date_tamir"), text("date_tahvil"),
               text("descr_tahvil"), text("date_bargasht"), text("st_price"),   text("st_mandeh")};
}

QString refusal(const Job& job)
{
    if (!job.returnDate.isEmpty())
        return QStringLiteral("این دستگاه برگشت داده شده");
    if (job.repairDate.isEmpty())
        return QStringLiteral("این دستگاه هنوز تعمیر نشده");
    return QString();
}

QString noteLine(const QString& note)
{
    QString line = note.trimmed();
    line.replace(QLatin1Char('\r'), QLatin1Char('-'));
    line.replace(QLatin1Char('\n'), QLatin1Char('-'));
    return line;
}

report::Document document(const Job& job, const SharedState& state)
{
    report::Document document;
    document.page.size = QPageSize::A5;
    document.page.orientation = QPageLayout::Landscape;
    document.page.marginsMm = QMarginsF(1, 1, 1, 1);
    report::Band& band = document.header;
    band.heightMm = 146;
    addFrames(band);
    band.text({71.2, 7.1, 66.0, 8.0}, state.ShopName.trimmed(), 15, kCentre)
        .text({149.5, 15.9, 52.0, 7.0}, QStringLiteral("فاکتور تعمیرات"), 12, kRight)
        .text({6.0, 15.9, 52.0, 7.0}, QStringLiteral("تاریخ تحویل:") + job.deliveryDate, 12, kLeft)
        .text({58.5, 26.7, 142.0, 7.0},
              QStringLiteral("نام مشتری:") + job.customer + QLatin1Char('-') + job.accountName, 12, kRight)
        .text({7.2, 26.7, 47.0, 7.0}, QStringLiteral("تاریخ تعمیر:") + job.repairDate, 12, kLeft)
        .text({181.0, 36.5, 19.0, 7.0}, QStringLiteral(":شرح تعمیر"), 12, kRight)
        .text({8.0, 36.6, 171.0, 42.0}, noteLine(job.deliveryNote), 12, Qt::AlignRight | Qt::AlignTop, true)
        .text({149.0, 83.0, 51.0, 7.0}, QStringLiteral("مبلغ تعمیر:") + job.price, 12, kRight)
        .text({7.5, 82.9, 95.0, 7.0}, QStringLiteral("مبلغ مانده:") + job.remaining, 12, kLeft)
        .text({7.0, 92.8, 193.0, 6.0}, state.ShopMessage.trimmed(), 10, kRight)
        .text({157.4, 104.5, 37.0, 7.0}, QStringLiteral("امضاء مشتری"), 12, kCentre)
        .text({15.0, 104.5, 37.0, 7.0}, QStringLiteral("امضاء تعمیرکار"), 12, kCentre)
        .text({4.0, 133.0, 203.0, 7.0}, QStringLiteral("آدرس:") + state.ShopAddress.trimmed(), 10, kCentre);
    return document;
}

void showReceipt(AppContext& ctx, QWidget* parent, report::Preview& preview)
{
    std::optional<Job> job;
    try {
        job = readJob(ctx.db.handle(), ctx.state.SelectedId);
    } catch (const DbError&) {
        ctx.messages.show(QStringLiteral("خطا در خواندن اطلاعات دستگاه"), Messages::Icon::Error);
        return;
    }
    if (!job)
        return;
    const QString problem = refusal(*job);
    if (!problem.isEmpty()) {
        ctx.messages.show(problem, Messages::Icon::Information);
        return;
    }
    preview.show(document(*job, ctx.state), 100, parent);
}

} // namespace receipt
