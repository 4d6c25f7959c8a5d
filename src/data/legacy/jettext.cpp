#include "data/legacy/jettext.h"

namespace legacy {

QString decodeJetText(const QByteArray& stored)
{
    QString text(QLatin1String(""));
    const auto* bytes = reinterpret_cast<const uchar*>(stored.constData());
    const qsizetype size = stored.size();
    const bool compressed = size >= 2 && bytes[0] == 0xff && bytes[1] == 0xfe;
    if (!compressed) {
        text.reserve(size / 2);
        for (qsizetype at = 0; at + 1 < size; at += 2)
            text.append(QChar(char16_t(bytes[at] | (bytes[at + 1] << 8))));
        return text;
    }
    text.reserve(size);
    bool oneByte = true;
    for (qsizetype at = 2; at < size;) {
        if (bytes[at] == 0) {
            oneByte = !oneByte;
            ++at;
        } else if (oneByte) {
            text.append(QChar(char16_t(bytes[at])));
            ++at;
        } else if (at + 1 < size) {
            text.append(QChar(char16_t(bytes[at] | (bytes[at + 1] << 8))));
            at += 2;
        } else {
            break;
        }
    }
    return text;
}

} // namespace legacy
