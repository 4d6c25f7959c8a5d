#include "jobs/receipt/intaketicket.h"

#include "core/bidi.h"
#include "jobs/receipt/jobbarcode.h"

namespace receipt {
namespace {

constexpr double kWidthMm = 97;
// The code on the right half, its barcode on the left.
constexpr double kHalfMm = kWidthMm / 2;
constexpr double kRowMm = 6.5;
constexpr auto kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr auto kCentre = Qt::AlignHCenter | Qt::AlignVCenter;

} // namespace

report::Document intakeTicket(const Job& job, const Shop& shop)
{
    using bidi::labelled;
    report::Document document;
    document.page.size = QPageSize::A6;
    document.page.orientation = QPageLayout::Portrait;
    document.page.marginsMm = QMarginsF(4, 4, 4, 4);
    report::Band& band = document.header;
    band.heightMm = 140;
    band.text({0, 0, kWidthMm, 8}, shop.name, 14, kCentre)
        .text({0, 8, kWidthMm, 5}, labelled(QStringLiteral("تلفن:"), shop.phone), 9, kCentre)
        .text({0, 14, kWidthMm, 6}, QStringLiteral("رسید پذیرش دستگاه"), 11, kCentre)
        .line({0, 21}, {kWidthMm, 21})
        .text({kHalfMm, 22, kHalfMm, 5}, QStringLiteral("کد دستگاه"), 9, kCentre)
        .text({kHalfMm, 27, kHalfMm, 14}, job.code, 30, kCentre)
        .line({0, 42}, {kWidthMm, 42});
    addBarcode(band, {2, 23, kHalfMm - 4, 13}, 5, job.barcode, 9);
    const QStringList rows = {
        labelled(QStringLiteral("تاریخ دریافت:"), job.dateReceived),
        QStringLiteral("نام مشتری:") + customerLine(job),
        labelled(QStringLiteral("تلفن:"), job.phone),
        labelled(QStringLiteral("نام دستگاه:"), job.deviceName),
    };
    double y = 43.5;
    for (const QString& row : rows) {
        band.text({0, y, kWidthMm, kRowMm}, row, 10, kRight);
        y += kRowMm;
    }
    band.text({0, y, kWidthMm, kRowMm}, QStringLiteral("شرح خرابی:"), 10, kRight)
        .text({0, y + kRowMm, kWidthMm, 30}, job.fault, 10, Qt::AlignRight | Qt::AlignTop, true)
        .line({0, 112}, {kWidthMm, 112})
        .text({52, 114, 45, 6}, QStringLiteral("امضاء مشتری"), 10, kCentre)
        .text({0, 114, 45, 6}, QStringLiteral("امضاء پذیرش"), 10, kCentre)
        .line({56, 130}, {93, 130})
        .line({4, 130}, {41, 130})
        .text({0, 133, kWidthMm, 6}, labelled(QStringLiteral("آدرس:"), shop.address), 8, kCentre);
    return document;
}

} // namespace receipt
