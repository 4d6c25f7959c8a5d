/*
 * Assembles the bytes of a message field by field and returns them as upper-case hex. ucs2Deliver
 * encodes the text, adds a part header when needed and passes the result with an addressField to
 * deliverPdu, which joins everything in its fixed order.
 */
#include "pdufields.h"

namespace pdufields {

QByteArray addressField(const QByteArray& digits, quint8 type)
{
    QByteArray padded = digits;
    if (padded.size() % 2)
        padded += 'F';
    QByteArray field;
    // The count leaves out the padding: "98912" is written as length 5, the type, then 89 19 F2.
    field += char(digits.size());
    field += char(type);
    for (int i = 0; i < padded.size(); i += 2)
        field += QByteArray::fromHex(QByteArray(1, padded[i + 1]) + padded[i]);
    return field;
}

QString deliverPdu(quint8 firstOctet, const QByteArray& senderField, quint8 dcs, int septetsOrOctets,
                   const QByteArray& userData)
{
    QByteArray octets = QByteArray::fromHex("07917283010010F5"); // the service centre
    octets += char(firstOctet);
    octets += senderField;
    octets += char(0x00);
    octets += char(dcs);
    octets += QByteArray::fromHex("42118101000000");
    octets += char(septetsOrOctets);
    octets += userData;
    return QString::fromLatin1(octets.toHex().toUpper());
}

QString ucs2Deliver(const QByteArray& digits, quint8 type, const QString& text, int reference, int parts,
                    int sequence)
{
    QByteArray userData;
    if (parts > 1) {
        const char header[] = {0x05, 0x00, 0x03, char(reference), char(parts), char(sequence)};
        userData += QByteArray(header, sizeof header);
    }
    for (const QChar c : text) {
        // High byte first, one UTF-16 unit at a time: U+0633 becomes 06 33.
        userData += char(c.unicode() >> 8);
        userData += char(c.unicode() & 0xFF);
    }
    // The 0x40 bit is set just when the part header is there, and the length includes that header:
    // two such letters in a split message give 6 + 4 = 10.
    return deliverPdu(parts > 1 ? 0x44 : 0x04, addressField(digits, type), 0x08, int(userData.size()),
                      userData);
}

} // namespace pdufields
