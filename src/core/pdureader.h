#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>

// What the PDU decoders share: reading octets front to back and the
// semi-octet digits of an address.
namespace pdu {

// Reads octets front to back; any read past the end marks the whole PDU as broken.
class Reader
{
public:
    explicit Reader(QByteArray octets) : m_octets(std::move(octets)) {}
    bool ok() const { return m_ok; }
    quint8 octet();
    QByteArray take(int count);

private:
    QByteArray m_octets;
    qsizetype m_at = 0;
    bool m_ok = true;
};

// The octets of a PDU written in hex as a modem hands it over; empty when it is not hex.
std::optional<QByteArray> octetsOfHex(const QString& hex);

// `digitCount` digits of semi-octets, low nibble first; a filler ends them.
QString semiOctetDigits(const QByteArray& octets, int digitCount);

constexpr quint8 internationalNumber = 0x91;
constexpr int timestampOctets = 7;

} // namespace pdu
