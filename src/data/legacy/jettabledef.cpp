/*
 * Reads a table's definition from its chain of pages and finds the pages that hold its rows.
 * readTableDef joins the chain into one run of bytes and takes the counts, the column entries and
 * then the names from it. tableDataPages follows the usage map named there, so it needs that
 * result first. A definition or map that contradicts itself ends in JetDamage.
 */
#include "data/legacy/jettabledef.h"

#include "data/legacy/jetpages.h"
#include "data/legacy/jettext.h"

#include <QSet>
#include <algorithm>

namespace legacy {
namespace {

constexpr quint8 TableDefPage = 0x02;
constexpr quint8 UsageMapPage = 0x05;
constexpr int ContinuationHeader = 8;
constexpr int RowCountOffset = 16;
constexpr int AutoNumberOffset = 20;
constexpr int ColumnCountOffset = 45;
constexpr int RealIndexCountOffset = 51;
constexpr int UsageMapOffset = 55;
constexpr int FirstEntryOffset = 63;
constexpr int RealIndexEntrySize = 12;
constexpr int ColumnEntrySize = 25;
constexpr quint8 FixedLengthFlag = 0x01;

// A table definition may run over several pages; the later ones add their bytes after a short header.
QByteArray tableDefBytes(const JetPages& pages, quint32 tdefPage)
{
    QByteArray bytes;
    QSet<quint32> seen;
    for (quint32 number = tdefPage; number != 0;) {
        const uchar* page = pages.page(number);
        if (page[0] != TableDefPage || seen.contains(number))
            throw JetDamage{QStringLiteral("تعریف جدول در صفحهٔ %1 درست نیست").arg(number)};
        seen.insert(number);
        // The first page is kept whole, so the offsets above count from its start. Two pages give
        // 4096 + 4088 = 8184 bytes.
        const int skip = bytes.isEmpty() ? 0 : ContinuationHeader;
        bytes.append(reinterpret_cast<const char*>(page) + skip, JetPageSize - skip);
        number = jetU32(page + 4);
    }
    return bytes;
}

// Hands out pointers into the joined bytes once the range is checked. It holds only a reference,
// so the bytes must outlive it and stay unchanged.
class Cursor
{
public:
    explicit Cursor(const QByteArray& bytes) : m_bytes(bytes) {}
    const uchar* take(int at, int size) const
    {
        if (at < 0 || size < 0 || qint64(at) + size > m_bytes.size())
            throw JetDamage{
                QStringLiteral("تعریف جدول کوتاه‌تر از ستون‌هایش است")};
        return reinterpret_cast<const uchar*>(m_bytes.constData()) + at;
    }

private:
    const QByteArray& m_bytes;
};

// Bit b of byte n stands for page first + 8n + b: with first at 100, bit 3 of byte 2 is page 119.
void addMappedPages(QList<quint32>& found, quint32 first, const uchar* bitmap, int bytes)
{
    for (int byte = 0; byte < bytes; ++byte)
        for (int bit = 0; bit < 8; ++bit)
            if (bitmap[byte] & (1 << bit))
                found.append(first + quint32(byte * 8 + bit));
}

} // namespace

JetTableDef readTableDef(const JetPages& pages, quint32 tdefPage)
{
    const QByteArray bytes = tableDefBytes(pages, tdefPage);
    const Cursor cursor(bytes);
    JetTableDef table;
    table.rowCount = jetU32(cursor.take(RowCountOffset, 4));
    table.nextAutoNumber = jetU32(cursor.take(AutoNumberOffset, 4));
    table.usageMap = jetU32(cursor.take(UsageMapOffset, 4));
    const int columnCount = jetU16(cursor.take(ColumnCountOffset, 2));
    const int realIndexes = int(jetU32(cursor.take(RealIndexCountOffset, 4)) & 0xffff);
    // The index entries come before the columns: with two of them the first column entry is at 63
    // + 24 = 87.
    int at = FirstEntryOffset + realIndexes * RealIndexEntrySize;
    for (int i = 0; i < columnCount; ++i, at += ColumnEntrySize) {
        const uchar* entry = cursor.take(at, ColumnEntrySize);
        JetColumn column;
        column.type = entry[0];
        column.number = jetU16(entry + 5);
        column.variableIndex = jetU16(entry + 7);
        column.fixed = entry[15] & FixedLengthFlag;
        column.fixedOffset = jetU16(entry + 21);
        column.size = jetU16(entry + 23);
        table.columns.append(column);
    }
    // The names follow after the last entry, in the order of the entries, so this loop goes on
    // from where the first left off and must run before the sort.
    for (JetColumn& column : table.columns) {
        const int length = jetU16(cursor.take(at, 2));
        column.name =
            decodeJetText(QByteArray(reinterpret_cast<const char*>(cursor.take(at + 2, length)), length));
        at += 2 + length;
    }
    // decodeJetRow returns its values in this order and counts the fixed columns along it.
    std::stable_sort(table.columns.begin(), table.columns.end(),
                     [](const JetColumn& a, const JetColumn& b) { return a.number < b.number; });
    return table;
}

QList<quint32> tableDataPages(const JetPages& pages, const JetTableDef& table, quint32 tdefPage)
{
    const JetRowBytes map = pages.row(table.usageMap);
    if (map.size < 5)
        throw JetDamage{QStringLiteral("نقشهٔ صفحه‌های جدول کوتاه است")};
    QList<quint32> mapped;
    // A first byte of 0 means the bitmap is in this row, behind the number of the page its first
    // bit stands for.
    if (map.data[0] == 0) {
        addMappedPages(mapped, jetU32(map.data + 1), map.data + 5, map.size - 5);
    } else {
        // A long map names pages of bitmaps, each covering the pages its bits can count.
        constexpr int BitmapBytes = JetPageSize - 4;
        // The index moves on past a zero entry too, because the position decides which pages are
        // meant: a bitmap covers 4092 * 8 = 32736 pages, so entry 2 starts at page 65472.
        for (int at = 1, index = 0; at + 4 <= map.size; at += 4, ++index) {
            const quint32 mapPage = jetU32(map.data + at);
            if (mapPage == 0)
                continue;
            const uchar* bitmap = pages.page(mapPage);
            if (bitmap[0] != UsageMapPage)
                throw JetDamage{
                    QStringLiteral("صفحهٔ %1 نقشهٔ صفحه‌ها نیست").arg(mapPage)};
            addMappedPages(mapped, quint32(index) * BitmapBytes * 8, bitmap + 4, BitmapBytes);
        }
    }
    QList<quint32> found;
    for (const quint32 number : std::as_const(mapped)) {
        const uchar* page = pages.page(number);
        // A page on the map counts only if it is a data page and names this definition page as its
        // owner.
        if (page[0] == 0x01 && jetU32(page + 4) == tdefPage)
            found.append(number);
    }
    return found;
}

} // namespace legacy
