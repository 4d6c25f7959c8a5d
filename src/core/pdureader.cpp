#include "core/pdureader.h"

#include <cctype>

namespace pdu {

quint8 Reader::octet()
{
    if (m_at >= m_octets.size()) {
        m_ok = false;
        return 0;
    }
    return quint8(m_octets[m_at++]);
}

QByteArray Reader::take(int count)
{
    if (count < 0 || m_at + count > m_octets.size()) {
        m_ok = false;
        return {};
    }
    const QByteArray part = m_octets.mid(m_at, count);
    m_at += count;
    return part;
}

std::optional<Reader> tpduReader(const QString& hex, int messageType, quint8* firstOctet)
{
    const QByteArray text = hex.trimmed().toLatin1();
    if (text.isEmpty() || text.size() % 2)
        return std::nullopt;
    for (const char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    }
    Reader reader(QByteArray::fromHex(text));
    reader.take(reader.octet()); // the service centre
    *firstOctet = reader.octet();
    const int messageTypeMask = 0x03;
    if (!reader.ok() || (*firstOctet & messageTypeMask) != messageType)
        return std::nullopt;
    return reader;
}

QString semiOctetDigits(const QByteArray& octets, int digitCount)
{
    static const char symbols[] = "0123456789*#abc";
    QString digits;
    for (int i = 0; i < digitCount && i / 2 < octets.size(); ++i) {
        const quint8 octet = quint8(octets[i / 2]);
        const int nibble = i % 2 ? octet >> 4 : octet & 0x0F;
        if (nibble > 0x0E)
            break;
        digits += QLatin1Char(symbols[nibble]);
    }
    return digits;
}

} // namespace pdu
