#include "core/searchtext.h"

#include "core/digits.h"

namespace searchtext {

namespace {

constexpr char16_t kZeroWidthNonJoiner = 0x200C;
constexpr char16_t kTatweel = 0x0640;

bool isDirectionMark(char16_t c)
{
    return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

bool ignored(char16_t c)
{
    return c == kTatweel || (c >= 0x064B && c <= 0x065F) || c == 0x0670 || c < 0x20 ||
           (c >= 0x7F && c < 0xA0) || c == 0x00AD || c == 0x200B || c == 0x200D || c == 0xFEFF ||
           isDirectionMark(c);
}

bool isSpace(char16_t c)
{
    return c == u' ' || c == kZeroWidthNonJoiner || c == 0x00A0 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool isPresentationForm(char16_t c)
{
    return (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE);
}

// The ligatures of several letters that Persian text holds: lam-alef in its
// four kinds and two positions, Allah (as in عبدالله) and the Rial sign.
bool isKnownLigature(char16_t c)
{
    return (c >= 0xFEF5 && c <= 0xFEFC) || c == 0xFDF2 || c == 0xFDFC;
}

char16_t keyed(char16_t c)
{
    switch (c) {
    case 0x064A: // Arabic yeh
    case 0x0649: // alef maksura
        return 0x06CC;
    case 0x0643: // Arabic kaf
        return 0x06A9;
    case 0x0629: // teh marbuta
    case 0x06C0: // heh with yeh above
        return 0x0647;
    case 0x0623: // alef with hamza above
    case 0x0625: // alef with hamza below
        return 0x0627;
    case 0x0624: // waw with hamza above
        return 0x0648;
    default:
        break;
    }
    if (c >= u'A' && c <= u'Z')
        return char16_t(c + (u'a' - u'A'));
    return latinDigit(QChar(c)).unicode();
}

// The letters a presentation form stands for, each keyed.
QString presentationKey(QChar c)
{
    QString letters;
    for (const QChar letter : c.decomposition())
        letters += charKey(letter);
    if (letters.size() > 1 && !isKnownLigature(c.unicode()))
        return QString(c);
    return letters;
}

void appendJoiningSpaces(QString& result, QStringView keyedText)
{
    for (const QChar c : keyedText) {
        if (c == u' ' && (result.isEmpty() || result.back() == u' '))
            continue;
        result.append(c);
    }
}

} // namespace

QString charKey(QChar c)
{
    const char16_t code = c.unicode();
    if (ignored(code) || c.isSurrogate())
        return QString();
    if (isSpace(code))
        return QStringLiteral(" ");
    if (isPresentationForm(code) && !c.decomposition().isEmpty())
        return presentationKey(c);
    return QString(QChar(keyed(code)));
}

QString key(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            result.append(text.mid(i, 2));
            ++i;
        } else if (isPresentationForm(c.unicode())) {
            appendJoiningSpaces(result, charKey(c));
        } else if (isSpace(c.unicode())) {
            appendJoiningSpaces(result, u" ");
        } else if (!ignored(c.unicode()) && !c.isSurrogate()) {
            result.append(QChar(keyed(c.unicode())));
        }
    }
    if (result.endsWith(u' '))
        result.chop(1);
    return result;
}

QString typedKey(const QString& typed)
{
    return key(QStringView(typed).left(kMaxLength));
}

} // namespace searchtext
