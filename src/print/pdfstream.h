#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace report {

// A PDF stream object's body: `dictionary`'s entries, then `data` packed with
// zlib at `level` (1 fastest, 9 smallest).
QByteArray flateStream(const QByteArray& dictionary, QByteArrayView data, int level);

} // namespace report
