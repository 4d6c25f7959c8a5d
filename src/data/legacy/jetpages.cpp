/*
 * Gives bounds-checked access to the pages and rows of a file held in memory. Each lookup goes
 * through page(), and a row's place is worked out from the table of entries near the start of its
 * page. Whatever does not fit is thrown as JetDamage. The pointers returned lead into m_file and
 * copy nothing, so they last only as long as this object keeps those bytes.
 */
#include "data/legacy/jetpages.h"

namespace legacy {
namespace {

constexpr quint8 DataPage = 0x01;
constexpr int RowCountOffset = 12;
constexpr int RowTableOffset = 14;
constexpr quint16 OffsetMask = 0x1fff;

} // namespace

// The count is taken from m_file because `file` has been moved from, so m_file must be initialised
// first.
JetPages::JetPages(QByteArray file)
    : m_file(std::move(file)), m_pageCount(quint32(m_file.size() / JetPageSize))
{}

const uchar* JetPages::page(quint32 number) const
{
    if (number >= m_pageCount)
        throw JetDamage{QStringLiteral("صفحهٔ %1 بیرون از پرونده است").arg(number)};
    return reinterpret_cast<const uchar*>(m_file.constData()) + qint64(number) * JetPageSize;
}

int JetPages::rowCount(quint32 pageNumber) const
{
    const uchar* bytes = page(pageNumber);
    if (bytes[0] != DataPage)
        throw JetDamage{QStringLiteral("صفحهٔ %1 صفحهٔ داده نیست").arg(pageNumber)};
    const int count = jetU16(bytes + RowCountOffset);
    // Checked here so that rowEntry() can read any entry below the count without leaving the page.
    if (RowTableOffset + 2 * count > JetPageSize)
        throw JetDamage{
            QStringLiteral("جدول ردیف‌های صفحهٔ %1 از صفحه بیرون می‌زند")
                .arg(pageNumber)};
    return count;
}

quint16 JetPages::rowEntry(quint32 pageNumber, int row) const
{
    const int count = rowCount(pageNumber);
    if (row < 0 || row >= count)
        throw JetDamage{QStringLiteral("ردیف %1 در صفحهٔ %2 نیست").arg(row).arg(pageNumber)};
    // The entry is returned with its flags, which the caller tests; row() masks them off.
    return jetU16(page(pageNumber) + RowTableOffset + 2 * row);
}

JetRowBytes JetPages::row(quint32 pageNumber, int row) const
{
    // With row 0 at offset 4000 and row 1 at 3900, row 1 covers 3900 up to 4000, 100 bytes, and
    // row 0 runs to the page's end.
    const int start = rowEntry(pageNumber, row) & OffsetMask;
    // Rows fill the page from its end, so a row ends where the one before it starts.
    const int end = row == 0 ? JetPageSize : (rowEntry(pageNumber, row - 1) & OffsetMask);
    // A row may not reach into the entry table or end before it starts; a length of zero is let
    // through.
    if (start < RowTableOffset + 2 * rowCount(pageNumber) || end > JetPageSize || start > end)
        throw JetDamage{QStringLiteral("ردیف %1 در صفحهٔ %2 مرز درستی ندارد").arg(row).arg(pageNumber)};
    return {page(pageNumber) + start, end - start};
}

JetRowBytes JetPages::row(quint32 pointer) const
{
    return row(pointer >> 8, int(pointer & 0xff));
}

} // namespace legacy
