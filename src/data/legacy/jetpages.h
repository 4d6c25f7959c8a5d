#pragma once

#include <QByteArray>
#include <QString>

namespace legacy {

constexpr int JetPageSize = 4096;

// Thrown inside the reader when a file contradicts its own structure (a page
// or row outside the file, a length past its page); the reader's entry points
// turn it into a refusal, so damage never reaches memory beyond the file.
struct JetDamage
{
    QString what;
};

// One row's bytes on a page: they stay valid as long as the pages do.
struct JetRowBytes
{
    const uchar* data = nullptr;
    int size = 0;
};

// The pages of a whole Jet 4.0 file, read once, with every access checked
// against the file's bounds.
class JetPages
{
public:
    JetPages() = default;
    explicit JetPages(QByteArray file);

    quint32 pageCount() const { return m_pageCount; }
    // The page's bytes; a number past the last page is damage.
    const uchar* page(quint32 number) const;

    int rowCount(quint32 pageNumber) const;
    // The raw 16-bit entry of a row in the page's row table: its offset and flags.
    quint16 rowEntry(quint32 pageNumber, int row) const;
    // A row's bytes, whatever its flags say.
    JetRowBytes row(quint32 pageNumber, int row) const;
    // A row named by a 4-byte pointer (page in the upper three bytes, row in the lowest).
    JetRowBytes row(quint32 pointer) const;

private:
    QByteArray m_file;
    quint32 m_pageCount = 0;
};

inline quint16 jetU16(const uchar* at)
{
    return quint16(at[0] | (at[1] << 8));
}
inline quint32 jetU32(const uchar* at)
{
    return quint32(at[0]) | (quint32(at[1]) << 8) | (quint32(at[2]) << 16) | (quint32(at[3]) << 24);
}

} // namespace legacy
