#pragma once

#include <QRectF>
#include <QString>
#include <QVector>
#include <optional>

class QPainter;

// Code 128 symbols, encoded by Debian's libzint, for the labels and tickets a
// shop's scanner reads.
namespace barcode {

// The dark bars of one symbol, in modules (the narrowest bar's width).
struct Bars
{
    struct Run
    {
        int start = 0;
        int width = 0;
    };
    int modules = 0;
    QVector<Run> runs;
};

// Nullopt when the text cannot be encoded (empty, or characters Code 128 lacks).
std::optional<Bars> code128(const QString& text);

// Paints the bars across `box` (device units) with the quiet zone a scanner
// needs at both ends. A module gets a whole number of device dots whenever the
// box is wide enough, so every bar of one width prints equally wide.
void paint(QPainter& painter, const QRectF& box, const Bars& bars);

} // namespace barcode
