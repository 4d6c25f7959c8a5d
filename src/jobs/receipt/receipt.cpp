#include "jobs/receipt/receipt.h"

#include "core/bidi.h"
#include "data/shopsettings.h"
#include "data/sql.h"
#include "jobs/receipt/intaketicket.h"
#include "jobs/receipt/jobbarcode.h"

namespace receipt {
namespace {

constexpr auto kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr auto kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr auto kCentre = Qt::AlignHCenter | Qt::AlignVCenter;

void addFrames(report::Band& band)
{
    band.rect({5.8, 25.3, 196.0, 75.0}, Qt::white, true);
    // Name | phone | repair date on the first row, code | device on the second.
    band.line({56.3, 25.8}, {56.3, 34.8});
    band.line({109.0, 25.8}, {109.0, 34.8});
    band.line({149.0, 35.8}, {149.0, 43.8});
    for (double y : {35.3, 44.3, 81.9, 91.2})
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
        runSql(db, QStringLiteral("select * from TableTamirat where id = :p1"), {{"p1", idOf(jobId)}});
    if (jobId.trimmed().isEmpty() || !row.next())
        return std::nullopt;
    const auto text = [&](const char* column) { return columnText(row, QLatin1String(column)); };
    Job job;
    job.code = text("code");
    job.deviceName = text("devicename");
    job.phone = text("phone");
    job.dateReceived = text("date_daryaft");
    job.fault = text("descr_kharabi");
    job.customer = text("customer");
    job.accountName = text("tamirkar_name");
    job.repairDate = text("date_tamir");
    job.deliveryDate = text("date_tahvil");
    job.deliveryNote = text("descr_tahvil");
    job.returnDate = text("date_bargasht");
    job.price = text("st_price");
    job.remaining = text("st_mandeh");
    return job;
}

QString shopPhone(const QSqlDatabase& db)
{
    const std::optional<ShopSettings> settings = loadShopSettings(db);
    return settings ? settings->phonemodem : QString();
}

QString customerLine(const Job& job)
{
    return bidi::pair(job.customer, job.accountName);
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

report::Document document(const Job& job, const Shop& shop)
{
    using bidi::labelled;
    report::Document document;
    document.page.size = QPageSize::A5;
    document.page.orientation = QPageLayout::Landscape;
    document.page.marginsMm = QMarginsF(1, 1, 1, 1);
    report::Band& band = document.header;
    band.heightMm = 146;
    addFrames(band);
    band.text({71.2, 7.1, 66.0, 8.0}, shop.name, 15, kCentre)
        .text({149.5, 15.9, 52.0, 7.0}, QStringLiteral("فاکتور تعمیرات"), 12, kRight)
        .text({60.0, 15.9, 88.0, 7.0}, labelled(QStringLiteral("تلفن:"), shop.phone), 11, kCentre)
        .text({6.0, 15.9, 52.0, 7.0}, labelled(QStringLiteral("تاریخ تحویل:"), job.deliveryDate), 12, kLeft)
        .text({110.0, 26.7, 90.5, 7.0}, QStringLiteral("نام مشتری:") + customerLine(job), 12, kRight)
        .text({58.0, 26.7, 50.0, 7.0}, labelled(QStringLiteral("تلفن:"), job.phone), 12, kRight)
        .text({7.2, 26.7, 47.0, 7.0}, labelled(QStringLiteral("تاریخ تعمیر:"), job.repairDate), 12, kLeft)
        .text({150.0, 36.4, 50.5, 7.0}, labelled(QStringLiteral("کد دستگاه:"), job.code), 12, kRight)
        .text({8.0, 36.4, 140.0, 7.0}, labelled(QStringLiteral("نام دستگاه:"), job.deviceName), 12, kRight)
        .text({176.0, 45.5, 24.0, 7.0}, QStringLiteral("شرح تعمیر:"), 12, kRight)
        .text({8.0, 45.6, 167.0, 35.0}, noteLine(job.deliveryNote), 12, Qt::AlignRight | Qt::AlignTop, true)
        .text({149.0, 83.0, 51.0, 7.0}, labelled(QStringLiteral("مبلغ تعمیر:"), job.price), 12, kRight)
        .text({7.5, 82.9, 95.0, 7.0}, labelled(QStringLiteral("مبلغ مانده:"), job.remaining), 12, kLeft)
        .text({7.0, 92.8, 193.0, 6.0}, shop.message, 10, kRight)
        .text({157.4, 104.5, 37.0, 7.0}, QStringLiteral("امضاء مشتری"), 12, kCentre)
        .text({15.0, 104.5, 37.0, 7.0}, QStringLiteral("امضاء تعمیرکار"), 12, kCentre)
        .text({4.0, 133.0, 203.0, 7.0}, labelled(QStringLiteral("آدرس:"), shop.address), 10, kCentre);
    addBarcode(band, {78.0, 104.0, 50.0, 11.0}, 5.0, job.barcode, 10);
    return document;
}

} // namespace receipt
