#include "core/bidi.h"

#include <algorithm>

namespace bidi {
namespace {

constexpr QChar kLeftToRightIsolate(0x2066);
constexpr QChar kFirstStrongIsolate(0x2068);
constexpr QChar kPopIsolate(0x2069);

} // namespace

QString leftToRight(const QString& text)
{
    return text.isEmpty() ? text : kLeftToRightIsolate + text + kPopIsolate;
}

QString isolated(const QString& value)
{
    return value.isEmpty() ? value : kFirstStrongIsolate + value + kPopIsolate;
}

QString pair(const QString& first, const QString& second)
{
    if (first.isEmpty() || second.isEmpty())
        return isolated(first + second);
    return isolated(first) + QStringLiteral(" - ") + isolated(second);
}

QString labelled(const QString& caption, const QString& value)
{
    const auto sign = [](QChar c) { return !c.isLetterOrNumber(); };
    const bool latin = std::any_of(value.cbegin(), value.cend(),
                                   [](QChar c) { return c.isLetter() && c.direction() == QChar::DirL; });
    const bool drifts = !value.isEmpty() && (latin || sign(value.front()) || sign(value.back()));
    return caption + (drifts ? isolated(value) : value);
}

} // namespace bidi
