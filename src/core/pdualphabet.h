#pragma once

#include <QByteArray>
#include <QChar>
#include <optional>

// The GSM 7-bit default alphabet with its extension table, as an SMS carries it.
namespace gsm7 {

// The escape septet that announces a character of the extension table.
constexpr char escape = 0x1B;

// The septets of one character: one for the default alphabet, escape plus one
// for the extension table; nullopt when the character has neither.
std::optional<QByteArray> septetsOf(QChar c);

} // namespace gsm7
