/*
 * Turns text into the black bars of a Code 128 symbol and paints them into a rectangle. code128()
 * lets zint encode the text and reduces its drawing to runs counted in modules, the width of the
 * narrowest bar. paint() then picks a module size for the box, so one set of Bars can be drawn at
 * different sizes.
 */
#include "reports/engine/barcode.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>
#include <zint.h>

namespace barcode {
namespace {

// Clear space a scanner needs on each side of a Code 128 symbol, in modules.
constexpr int kQuietZone = 10;

struct SymbolDeleter
{
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

} // namespace

std::optional<Bars> code128(const QString& text)
{
    const QByteArray data = text.toUtf8();
    if (data.isEmpty())
        return std::nullopt;
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return std::nullopt;
    symbol->symbology = BARCODE_CODE128;
    symbol->show_hrt = 0;
    symbol->input_mode = UNICODE_MODE;
    // Warnings rank below ZINT_ERROR and are accepted.
    if (ZBarcode_Encode_and_Buffer_Vector(symbol.get(),
                                          reinterpret_cast<const unsigned char*>(data.constData()),
                                          int(data.size()), 0) >= ZINT_ERROR ||
        symbol->width <= 0 || !symbol->vector)
        return std::nullopt;
    // The vector output measures in its own units; one module is an equal share of the symbol's width.
    const double unit = double(symbol->vector->width) / symbol->width;
    Bars bars;
    bars.modules = symbol->width;
    // With a vector 202 units wide for 101 modules the unit is 2, so a rectangle at 22 that is 4
    // wide becomes start 11, width 2.
    for (const zint_vector_rect* rect = symbol->vector->rectangles; rect; rect = rect->next)
        bars.runs.append({int(std::lround(rect->x / unit)), int(std::lround(rect->width / unit))});
    std::sort(bars.runs.begin(), bars.runs.end(),
              [](const Bars::Run& a, const Bars::Run& b) { return a.start < b.start; });
    return bars;
}

void paint(QPainter& painter, const QRectF& box, const Bars& bars)
{
    const int total = bars.modules + 2 * kQuietZone;
    if (bars.modules <= 0 || box.width() <= 0)
        return;
    const double fitting = box.width() / total;
    // Whole modules keep the bars evenly wide: 101 modules in a box of 300 give 300 / 121 = 2.48,
    // so 2, and 49 are left on each side. Below 1 the fraction stays, as rounding down would give
    // bars of no width.
    const double module = fitting >= 1 ? std::floor(fitting) : fitting;
    double left = box.left() + (box.width() - bars.modules * module) / 2;
    if (module >= 1)
        left = std::round(left);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const Bars::Run& run : bars.runs)
        painter.drawRect(QRectF(left + run.start * module, box.top(), run.width * module, box.height()));
    painter.restore();
}

} // namespace barcode
