#pragma once

#include <QString>
#include <optional>

// A program version is a solar date "yyyy.mm.dd" (months and days with or
// without their leading zero); versions are compared by their numbers, never
// as text, where "1403.8.2" would come after "1403.08.18".
namespace programversion {

// The longest text read as a version: "yyyy.mm.dd".
constexpr int kMaxLength = 10;

// yyyymmdd of a version text (white space around it ignored); nullopt for
// anything else: empty, not digits and dots, too long, no such month or day.
std::optional<int> number(const QString& text);

} // namespace programversion
