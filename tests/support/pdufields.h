#pragma once

#include <QByteArray>
#include <QString>

// PDUs as a network writes them, built field by field from TS 23.040, so that
// the decoders are checked against the standard rather than the encoder.
namespace pdufields {

// Digit count, type of address, swapped semi-octets ("F" pads an odd count).
QByteArray addressField(const QByteArray& digits, quint8 type);

// An SMS-DELIVER with a service-centre address: first octet, sender field,
// protocol id 0, `dcs`, a timestamp, `septetsOrOctets` as TP-UDL and the user data.
QString deliverPdu(quint8 firstOctet, const QByteArray& senderField, quint8 dcs, int septetsOrOctets,
                   const QByteArray& userData);

// A UCS-2 text from `digits` (type 0x91 international, 0x81 national), one
// part, or part `sequence` of `parts` under `reference` when `parts` > 1.
QString ucs2Deliver(const QByteArray& digits, quint8 type, const QString& text, int reference = 0,
                    int parts = 1, int sequence = 1);

} // namespace pdufields
