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

// A PDU written in hex as a modem hands it over, read past the service-centre
// address and the TPDU's first octet (put in `firstOctet`); nullopt when it is
// not hex or not of `messageType` (the first octet's two low bits).
std::optional<Reader> tpduReader(const QString& hex, int messageType, quint8* firstOctet);

// `digitCount` digits of semi-octets, low nibble first; a filler ends them.
QString semiOctetDigits(const QByteArray& octets, int digitCount);

constexpr quint8 internationalNumber = 0x91;
constexpr int timestampOctets = 7;

} // namespace pdu
