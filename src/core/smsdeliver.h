#pragma once

#include <QString>
#include <optional>

// SMS-DELIVER PDUs (a text someone sent to the shop's modem), as a modem in
// PDU mode hands them over: the service-centre address first, then the TPDU.
namespace pdu {

struct Deliver
{
    enum class Sender {
        National,      // digits as dialled at home ("0912…")
        International, // "+" and the country code first
        Alphanumeric,  // a name an operator or a service sends under
        Other,         // short codes and numbering plans of a network's own
    };
    QString sender; // digits ("+" first when international), or the name
    Sender senderKind = Sender::National;
    QString text;
    // A part of a concatenated text: the parts share `reference` and `parts`;
    // `sequence` counts from 1. A whole text is part 1 of 1.
    int reference = 0;
    int parts = 1;
    int sequence = 1;
};

// Empty when `hex` is not a well-formed SMS-DELIVER (a status report, a
// submit, a broken PDU, a compressed text).
std::optional<Deliver> decodeDeliver(const QString& hex);

} // namespace pdu
