#include "core/smsdeliver.h"

#include "core/pdualphabet.h"
#include "core/pdureader.h"

namespace pdu {
namespace {

const int deliverType = 0x00;
const int userDataHeaderFlag = 0x40;
const int typeOfNumberMask = 0x70;
const int internationalType = 0x10;
const int nationalType = 0x20;
const int alphanumericType = 0x50;
const int unknownType = 0x00;
const int concatenation8 = 0x00;
const int concatenation16 = 0x08;

enum class Alphabet { Gsm7, Octets, Ucs2, Unreadable };

// TS 23.038 section 4: the coding groups a text can arrive in.
Alphabet alphabetOf(quint8 dcs)
{
    const int group = dcs >> 4;
    if (group <= 0x3) {
        if (dcs & 0x20) // compressed
            return Alphabet::Unreadable;
        switch ((dcs >> 2) & 0x03) {
        case 0:
            return Alphabet::Gsm7;
        case 1:
            return Alphabet::Octets;
        case 2:
            return Alphabet::Ucs2;
        default:
            return Alphabet::Unreadable;
        }
    }
    if (group >= 0x4 && group <= 0x7) // message marked for automatic deletion
        return alphabetOf(quint8(dcs & 0x0F));
    if (group == 0xC || group == 0xD)
        return Alphabet::Gsm7;
    if (group == 0xE)
        return Alphabet::Ucs2;
    if (group == 0xF)
        return (dcs & 0x04) ? Alphabet::Octets : Alphabet::Gsm7;
    return Alphabet::Unreadable;
}

// `count` septets packed from bit `startBit` of `octets` on.
QByteArray unpackSeptets(const QByteArray& octets, int startBit, int count)
{
    QByteArray septets;
    for (int i = 0; i < count; ++i) {
        int septet = 0;
        for (int b = 0; b < 7; ++b) {
            const int at = startBit + 7 * i + b;
            if (at / 8 < octets.size() && (quint8(octets[at / 8]) & (1 << (at % 8))))
                septet |= 1 << b;
        }
        septets += char(septet);
    }
    return septets;
}

QString ucs2Text(const QByteArray& octets)
{
    QString text;
    for (qsizetype i = 0; i + 1 < octets.size(); i += 2)
        text += QChar(char16_t((quint8(octets[i]) << 8) | quint8(octets[i + 1])));
    return text;
}

// Reads the concatenation element of a user data header, when there is one.
bool readHeader(const QByteArray& header, Deliver* message)
{
    Reader reader(header);
    while (reader.ok()) {
        const quint8 element = reader.octet();
        const QByteArray value = reader.take(reader.octet());
        if (!reader.ok())
            break;
        if (element == concatenation8 && value.size() == 3) {
            message->reference = quint8(value[0]);
            message->parts = quint8(value[1]);
            message->sequence = quint8(value[2]);
        } else if (element == concatenation16 && value.size() == 4) {
            message->reference = (quint8(value[0]) << 8) | quint8(value[1]);
            message->parts = quint8(value[2]);
            message->sequence = quint8(value[3]);
        }
    }
    return message->parts >= 1 && message->sequence >= 1 && message->sequence <= message->parts;
}

void readSender(Reader& reader, Deliver* message)
{
    const int digitCount = reader.octet();
    const quint8 numberType = reader.octet();
    const QByteArray value = reader.take((digitCount + 1) / 2);
    switch (numberType & typeOfNumberMask) {
    case alphanumericType:
        message->senderKind = Deliver::Sender::Alphanumeric;
        message->sender = gsm7::textOf(unpackSeptets(value, 0, digitCount * 4 / 7));
        return;
    case internationalType:
        message->senderKind = Deliver::Sender::International;
        message->sender = QLatin1Char('+') + semiOctetDigits(value, digitCount);
        return;
    case nationalType:
    case unknownType:
        message->senderKind = Deliver::Sender::National;
        break;
    default:
        message->senderKind = Deliver::Sender::Other;
        break;
    }
    message->sender = semiOctetDigits(value, digitCount);
}

} // namespace

std::optional<Deliver> decodeDeliver(const QString& hex)
{
    quint8 firstOctet = 0;
    std::optional<Reader> tpdu = tpduReader(hex, deliverType, &firstOctet);
    if (!tpdu)
        return std::nullopt;
    Reader& reader = *tpdu;
    Deliver message;
    readSender(reader, &message);
    reader.octet(); // protocol identifier
    const Alphabet alphabet = alphabetOf(reader.octet());
    reader.take(timestampOctets); // when the service centre took it
    const int length = reader.octet();
    const int octetLength = alphabet == Alphabet::Gsm7 ? (length * 7 + 7) / 8 : length;
    const QByteArray userData = reader.take(octetLength);
    if (!reader.ok() || alphabet == Alphabet::Unreadable)
        return std::nullopt;
    int headerOctets = 0;
    if (firstOctet & userDataHeaderFlag) {
        headerOctets = userData.isEmpty() ? 0 : 1 + quint8(userData[0]);
        if (headerOctets > userData.size() || !readHeader(userData.mid(1, headerOctets - 1), &message))
            return std::nullopt;
    }
    switch (alphabet) {
    case Alphabet::Gsm7: {
        // The text starts on the first septet boundary after the header.
        const int skippedSeptets = (headerOctets * 8 + 6) / 7;
        message.text = gsm7::textOf(unpackSeptets(userData, skippedSeptets * 7, length - skippedSeptets));
        break;
    }
    case Alphabet::Ucs2:
        message.text = ucs2Text(userData.mid(headerOctets));
        break;
    case Alphabet::Octets:
        message.text = QString::fromLatin1(userData.mid(headerOctets));
        break;
    case Alphabet::Unreadable:
        break;
    }
    return message;
}

} // namespace pdu
