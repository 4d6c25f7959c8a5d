#pragma once

#include <QByteArray>

namespace report {

// A PDF stream object's body: `dictionary`'s entries, then `data` packed with
// zlib at `level` (1 fastest, 9 smallest).
QByteArray flateStream(const QByteArray& dictionary, const QByteArray& data, int level);

} // namespace report
