#include "core/pdualphabet.h"

#include <QHash>

namespace gsm7 {
namespace {

// Position = septet value. 0x1B is the escape and maps to no character.
const char16_t defaultAlphabet[128] = {
    u'@', u'£', u'$', u'¥', u'è', u'é', u'ù', u'ì',  u'ò', u'Ç', u'\n', u'Ø', u'ø', u'\r', u'Å', u'å',
    u'Δ', u'_', u'Φ', u'Γ', u'Λ', u'Ω', u'Π', u'Ψ',  u'Σ', u'Θ', u'Ξ',  0,    u'Æ', u'æ',  u'ß', u'É',
    u' ', u'!', u'"', u'#', u'¤', u'%', u'&', u'\'', u'(', u')', u'*',  u'+', u',', u'-',  u'.', u'/',
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7',  u'8', u'9', u':',  u';', u'<', u'=',  u'>', u'?',
    u'¡', u'A', u'B', u'C', u'D', u'E', u'F', u'G',  u'H', u'I', u'J',  u'K', u'L', u'M',  u'N', u'O',
    u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W',  u'X', u'Y', u'Z',  u'Ä', u'Ö', u'Ñ',  u'Ü', u'§',
    u'¿', u'a', u'b', u'c', u'd', u'e', u'f', u'g',  u'h', u'i', u'j',  u'k', u'l', u'm',  u'n', u'o',
    u'p', u'q', u'r', u's', u't', u'u', u'v', u'w',  u'x', u'y', u'z',  u'ä', u'ö', u'ñ',  u'ü', u'à',
};

struct Extension
{
    char16_t character;
    char septet;
};

const Extension extensionTable[] = {
    {u'\f', 0x0A}, {u'^', 0x14}, {u'{', 0x28}, {u'}', 0x29}, {u'\\', 0x2F},
    {u'[', 0x3C},  {u'~', 0x3D}, {u']', 0x3E}, {u'|', 0x40}, {u'€', 0x65},
};

QHash<char16_t, QByteArray> buildLookup()
{
    QHash<char16_t, QByteArray> lookup;
    for (int septet = 0; septet < 128; ++septet) {
        if (septet != escape)
            lookup.insert(defaultAlphabet[septet], QByteArray(1, char(septet)));
    }
    for (const Extension& e : extensionTable)
        lookup.insert(e.character, QByteArray(1, escape) + e.septet);
    return lookup;
}

} // namespace

std::optional<QByteArray> septetsOf(QChar c)
{
    static const QHash<char16_t, QByteArray> lookup = buildLookup();
    const auto found = lookup.constFind(c.unicode());
    if (found == lookup.constEnd())
        return std::nullopt;
    return *found;
}

QString textOf(const QByteArray& septets)
{
    QString text;
    for (qsizetype i = 0; i < septets.size(); ++i) {
        const char septet = char(septets[i] & 0x7F);
        if (septet != escape) {
            text += QChar(defaultAlphabet[int(septet)]);
            continue;
        }
        if (++i >= septets.size())
            break;
        const char extended = char(septets[i] & 0x7F);
        char16_t found = defaultAlphabet[int(extended)];
        for (const Extension& e : extensionTable)
            found = e.septet == extended ? e.character : found;
        text += QChar(found);
    }
    return text;
}

} // namespace gsm7
