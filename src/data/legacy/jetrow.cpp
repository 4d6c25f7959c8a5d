/*
 * Turns the bytes of one stored row into QVariants. The row is read from both ends: the column
 * count and the fixed-size values from the front, the null mask and the table of variable offsets
 * from the back. Each column then gets a slice of the row, decoded by its type, and a memo or long
 * binary may lead on to rows of other pages. A slice or length that does not fit is thrown as
 * JetDamage before its bytes are read.
 */
#include "data/legacy/jetrow.h"

#include "data/legacy/jettabledef.h"
#include "data/legacy/jettext.h"

#include <QDateTime>
#include <QVarLengthArray>
#include <algorithm>
#include <cstring>

namespace legacy {
namespace {

constexpr int LongValueHeader = 12;
// The top two bits tell where the value lies, neither of them meaning a chain, and the other 30
// are its length: 0x40000064 is 100 bytes in a single other row.
constexpr quint32 InlineLongValue = 0x80000000u;
constexpr quint32 SinglePageLongValue = 0x40000000u;
constexpr quint32 LongValueLengthMask = 0x3fffffffu;

JetDamage rowDamage()
{
    return JetDamage{QStringLiteral("ردیفی از مرز خودش بیرون می‌زند")};
}

// Memos and long binaries keep a 12-byte header in the row: the value follows
// it, or lies in one row of another page, or runs over a chain of rows each
// starting with the pointer to the next.
QByteArray longValue(const JetPages& pages, const uchar* field, int size)
{
    if (size < LongValueHeader)
        throw rowDamage();
    const quint32 header = jetU32(field);
    const int length = int(header & LongValueLengthMask);
    // The header can claim up to 1 GiB, so it is held against the file's size before anything is
    // allocated. 64 bits are needed, as 524288 pages of 4096 bytes already overflow an int.
    if (qint64(length) > qint64(pages.pageCount()) * JetPageSize)
        throw JetDamage{QStringLiteral("متنی بلندتر از خود پرونده است")};
    if (header & InlineLongValue) {
        if (length > size - LongValueHeader)
            throw rowDamage();
        return QByteArray(reinterpret_cast<const char*>(field + LongValueHeader), length);
    }
    quint32 pointer = jetU32(field + 4);
    if (header & SinglePageLongValue) {
        const JetRowBytes row = pages.row(pointer);
        if (length > row.size)
            throw rowDamage();
        return QByteArray(reinterpret_cast<const char*>(row.data), length);
    }
    QByteArray value;
    // Each row of the chain adds at least one byte, so a longer chain is a loop.
    for (int rows = 0; value.size() < length; ++rows) {
        // A zero pointer while bytes are still owed means the chain was cut short. The pointer in
        // the last row needed is not followed, since the loop ends once the length is reached.
        if (pointer == 0 || rows > length)
            throw JetDamage{QStringLiteral("زنجیرهٔ یک متن بلند بریده یا حلقه است")};
        const JetRowBytes row = pages.row(pointer);
        if (row.size <= 4)
            throw rowDamage();
        pointer = jetU32(row.data);
        value.append(reinterpret_cast<const char*>(row.data + 4), row.size - 4);
    }
    value.truncate(length);
    return value;
}

// Copied rather than cast, because a value may start at any address in a row and a misaligned read
// is undefined.
template <typename T> T fromBytes(const uchar* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

QVariant fixedValue(quint8 type, const uchar* at, int size)
{
    const auto need = [size](int bytes) {
        if (size < bytes)
            throw rowDamage();
    };
    switch (type) {
    case jettype::Byte:
        need(1);
        return int(at[0]);
    case jettype::Integer:
        need(2);
        // The step through qint16 brings back the sign: FF FF gives -1, not 65535.
        return int(qint16(jetU16(at)));
    case jettype::Long:
        need(4);
        return int(qint32(jetU32(at)));
    case jettype::Money:
        need(8);
        // Only the high half carries the sign, so eight FF bytes give -1. The stored integer is
        // returned unscaled.
        return qint64(jetU32(at)) | (qint64(qint32(jetU32(at + 4))) << 32);
    case jettype::Float:
        need(4);
        return double(fromBytes<float>(at));
    case jettype::Double:
        need(8);
        return fromBytes<double>(at);
    case jettype::DateTime: {
        need(8);
        // Days since 1899-12-30, the fraction being the time of day.
        const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
        return epoch.addMSecs(qint64(fromBytes<double>(at) * 86400000.0));
    }
    default:
        return QByteArray(reinterpret_cast<const char*>(at), size);
    }
}

// NULL does not reach this point, since decodeJetRow answers it first; an empty slice of text is
// therefore a real "". An unknown type is refused only when a row holds a value in that column.
QVariant value(const JetPages& pages, const JetColumn& column, const uchar* at, int size)
{
    switch (column.type) {
    case jettype::Text:
        return decodeJetText(QByteArray(reinterpret_cast<const char*>(at), size));
    case jettype::Memo:
        return decodeJetText(longValue(pages, at, size));
    case jettype::Ole:
        return longValue(pages, at, size);
    case jettype::Binary:
    case jettype::Guid:
        return QByteArray(reinterpret_cast<const char*>(at), size);
    case jettype::Byte:
    case jettype::Integer:
    case jettype::Long:
    case jettype::Money:
    case jettype::Float:
    case jettype::Double:
    case jettype::DateTime:
        return fixedValue(column.type, at, size);
    default:
        throw JetDamage{
            QStringLiteral("ستون «%1» از نوعی ناشناخته (%2) است").arg(column.name).arg(column.type)};
    }
}

} // namespace

QVariantList decodeJetRow(const JetPages& pages, const JetTableDef& table, JetRowBytes row)
{
    const uchar* data = row.data;
    if (row.size < 2)
        throw rowDamage();
    const int rowColumns = jetU16(data);
    const int maskSize = (rowColumns + 7) / 8;
    const uchar* nullMask = data + row.size - maskSize;
    int dataEnd = row.size - maskSize;
    int rowVariables = 0;
    // On the stack: a year's hundred thousand rows need no allocation for them.
    QVarLengthArray<int, 64> variableOffsets;
    const bool hasVariables = std::any_of(table.columns.cbegin(), table.columns.cend(),
                                          [](const JetColumn& column) { return !column.fixed; });
    if (hasVariables) {
        if (dataEnd < 4)
            throw rowDamage();
        // In a 60-byte row with a 1-byte mask, dataEnd is 59 and the count lies at 57. With two
        // variable columns the three offsets lie at 55, 53 and 51, and the values must end by 51.
        rowVariables = jetU16(data + dataEnd - 2);
        // The offsets run backwards from the count, one more than the columns for the end of the last.
        const int tableStart = dataEnd - 2 - 2 * (rowVariables + 1);
        if (tableStart < 2)
            throw rowDamage();
        for (int i = 0; i <= rowVariables; ++i)
            variableOffsets.append(jetU16(data + dataEnd - 4 - 2 * i));
        dataEnd = tableStart;
    }
    if (dataEnd < 2)
        throw rowDamage();
    const int rowFixed = rowColumns - rowVariables;
    int fixedSeen = 0;
    QVariantList values;
    values.reserve(table.columns.size());
    for (const JetColumn& column : table.columns) {
        // A set bit means the value is there: column 10 is bit 2 of byte 1. A column past the
        // row's own mask counts as absent.
        const bool present =
            column.number / 8 < maskSize && (nullMask[column.number / 8] & (1 << (column.number % 8)));
        // A Boolean has no bytes of its own: the mask bit is the value, so it is never NULL.
        if (column.type == jettype::Boolean) {
            values.append(present);
            continue;
        }
        int start = 0;
        int end = 0;
        bool stored = false;
        if (column.fixed) {
            stored = ++fixedSeen <= rowFixed;
            // Fixed offsets count from behind the 2-byte column count, variable ones from the
            // start of the row.
            start = 2 + column.fixedOffset;
            end = start + column.size;
        } else if (column.variableIndex < rowVariables) {
            stored = true;
            start = variableOffsets[column.variableIndex];
            end = variableOffsets[column.variableIndex + 1];
        }
        if (!stored || !present) {
            values.append(QVariant());
            continue;
        }
        // Keeps the slice clear of the column count in front and the offsets and mask behind.
        // Equal ends are allowed: that is an empty value, not a NULL.
        if (start < 2 || start > end || end > dataEnd)
            throw rowDamage();
        values.append(value(pages, column, data + start, end - start));
    }
    return values;
}

} // namespace legacy
