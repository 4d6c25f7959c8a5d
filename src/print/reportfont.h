#pragma once

#include <QFont>

namespace report {

// The Persian font of every printed page, registered with the program on first use
// so that shaping and metrics are the same on every machine.
QString fontFamily();
QFont font(double pixelSize, bool bold);

} // namespace report
