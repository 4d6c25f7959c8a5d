/*
 * Decodes stored text, plain or compressed, into a QString. The characters go straight into a
 * buffer sized for the longest possible result, which is cut to the real length at the end.
 */
#include "data/legacy/jettext.h"

namespace legacy {

QString decodeJetText(const QByteArray& stored)
{
    const auto* bytes = reinterpret_cast<const uchar*>(stored.constData());
    const qsizetype size = stored.size();
    const bool compressed = size >= 2 && bytes[0] == 0xff && bytes[1] == 0xfe;
    // Never longer than one character per stored byte; written in place, then cut to length.
    QString text(compressed ? size : size / 2, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    qsizetype length = 0;
    if (!compressed) {
        // An odd last byte is half a character and is dropped.
        for (qsizetype at = 0; at + 1 < size; at += 2)
            out[length++] = char16_t(bytes[at] | (bytes[at + 1] << 8));
    } else {
        bool oneByte = true;
        for (qsizetype at = 2; at < size;) {
            // The mode starts at one byte per character: FF FE 41 42 00 34 12 gives "AB", then
            // after the switch U+1234.
            if (bytes[at] == 0) {
                oneByte = !oneByte;
                ++at;
            } else if (oneByte) {
                out[length++] = char16_t(bytes[at]);
                ++at;
            } else if (at + 1 < size) {
                out[length++] = char16_t(bytes[at] | (bytes[at + 1] << 8));
                at += 2;
            } else {
                break;
            }
        }
    }
    if (length == 0)
        return QString(QLatin1String("")); // "" is a value, never a null string
    text.truncate(length);
    return text;
}

} // namespace legacy
