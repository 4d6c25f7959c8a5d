#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <optional>

// The GSM 7-bit default alphabet with its extension table, as an SMS carries it.
namespace gsm7 {

// The escape septet that announces a character of the extension table.
constexpr char escape = 0x1B;

// The septets of one character: one for the default alphabet, escape plus one
// for the extension table; nullopt when the character has neither.
std::optional<QByteArray> septetsOf(QChar c);

// The characters of unpacked septets; an escape followed by a septet the
// extension table does not hold reads as that septet of the default alphabet.
QString textOf(const QByteArray& septets);

} // namespace gsm7
