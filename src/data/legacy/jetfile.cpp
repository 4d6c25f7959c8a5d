/*
 * Opens a Jet 4.0 database from a copy held in memory and hands out its tables' rows. open()
 * checks the header, gives the bytes to m_pages and reads the catalogue into m_tables, which maps
 * a table's name to the page of its definition. The reading methods look a table up there and walk
 * its data pages through visitRows(). Damage travels inside as a JetDamage exception, and the
 * public methods turn it into false and a message. Reading tables needs a successful open() first.
 */
#include "data/legacy/jetfile.h"

#include "core/bidi.h"
#include "data/legacy/jetrow.h"
#include "data/legacy/jettabledef.h"

#include <QDir>
#include <QFile>

namespace legacy {
namespace {

constexpr int VersionOffset = 0x14;
constexpr int MaskedHeaderOffset = 0x18;
constexpr int EncodingKeyOffset = 0x3e;
constexpr quint8 Jet4Version = 1;
constexpr quint32 CatalogPage = 2;
constexpr int UserTableType = 1;
// Both flags sit in a row's entry in the page's row table, above the bits that hold the row's
// offset.
constexpr quint16 DeletedRow = 0x8000;
constexpr quint16 MovedRow = 0x4000;
// A moved row's pointer is followed this often at most, so pointers in a circle end.
constexpr int MovedRowHops = 8;

// The header is masked with RC4 under a fixed key. Only the few bytes asked for are unmasked.
QByteArray unmaskHeader(const uchar* header, int from, int length)
{
    const uchar key[4] = {0xc7, 0xda, 0x39, 0x6b};
    uchar state[256];
    for (int i = 0; i < 256; ++i)
        state[i] = uchar(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + state[i] + key[i % 4]) & 0xff;
        std::swap(state[i], state[j]);
    }
    QByteArray plain;
    // Each RC4 byte depends on the steps before it, so the stream runs from the first masked byte
    // even when later ones are wanted. For `from` 38 and `length` 4 it takes 42 steps and keeps
    // the last four.
    for (int n = 0, i = 0, j = 0; n < from + length; ++n) {
        i = (i + 1) & 0xff;
        j = (j + state[i]) & 0xff;
        std::swap(state[i], state[j]);
        const uchar stream = state[(state[i] + state[j]) & 0xff];
        if (n >= from)
            plain.append(char(header[n] ^ stream));
    }
    return plain;
}

int columnIndex(const QStringList& columns, const QString& name)
{
    // A missing column counts as damage, so that readCatalog() does not index a row with -1.
    const int index = int(columns.indexOf(name));
    if (index < 0)
        throw JetDamage{
            QStringLiteral("فهرست جدول‌ها ستون «%1» را ندارد").arg(name)};
    return index;
}

} // namespace

bool JetFile::refuse(QString* error, const QString& why) const
{
    // `error` may be null. The result is false in each case, so a caller can report and leave in
    // one statement; "%1" in `why` becomes the path.
    if (error)
        *error = why.arg(bidi::leftToRight(QDir::toNativeSeparators(m_path)));
    return false;
}

bool JetFile::open(const QString& path, QString* error)
{
    // The path is set before anything can fail, because refuse() names it. The tables are cleared
    // here so that a failed open leaves none of an earlier file's behind.
    m_path = path;
    m_tables.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(error,
                      QStringLiteral("پروندهٔ «%1» باز نمی‌شود: ") + file.errorString());
    QByteArray bytes = file.readAll();
    const QString access2000 = QStringLiteral(
        "؛ تنها پرونده‌های Access 2000 (Jet 4.0) نسخهٔ پیشین خوانده "
        "می‌شوند.");
    // At least 32 bytes are needed before the signature at 4 to 18 and the version at 20 can be
    // read.
    if (bytes.size() < 0x20 || bytes.at(0) != 0)
        return refuse(error, QStringLiteral("پروندهٔ «%1» پروندهٔ Access نیست."));
    const QByteArray magic = bytes.mid(4, 15);
    const quint8 version = quint8(bytes.at(VersionOffset));
    // The order of these tests picks the message: a newer format first, then a foreign signature,
    // and last a Jet file of another version, which by then can only be 0, an older one.
    if (magic == "Standard ACE DB" || (magic == "Standard Jet DB" && version > Jet4Version))
        return refuse(error,
                      QStringLiteral("پروندهٔ «%1» از Access 2007 یا تازه‌تر است") +
                          access2000);
    if (magic != "Standard Jet DB")
        return refuse(error, QStringLiteral("پروندهٔ «%1» پروندهٔ Access نیست."));
    if (version != Jet4Version)
        return refuse(error,
                      QStringLiteral("پروندهٔ «%1» از Access 97 یا کهنه‌تر است") +
                          access2000);
    // The file must consist of whole pages and hold at least three, since the catalogue's
    // definition is on page 2, counted from 0.
    if (bytes.size() % JetPageSize != 0 || bytes.size() < qint64(CatalogPage + 1) * JetPageSize)
        return refuse(error, QStringLiteral("پروندهٔ «%1» آسیب دیده یا بریده است و خوانده "
                                            "نمی‌شود."));
    const auto* header = reinterpret_cast<const uchar*>(bytes.constData()) + MaskedHeaderOffset;
    // The key lies 0x3e - 0x18 = 38 bytes into the masked part. A value other than zero means the
    // pages themselves are encoded, so the file is refused before any page is read.
    if (jetU32(reinterpret_cast<const uchar*>(
            unmaskHeader(header, EncodingKeyOffset - MaskedHeaderOffset, 4).constData())) != 0)
        return refuse(error,
                      QStringLiteral("پروندهٔ «%1» با «رمزگذاری پایگاه داده» (Encode) در Access رمز شده است "
                                     "و خوانده نمی‌شود؛ آن را در Access از رمز درآورید و "
                                     "دوباره "
                                     "بیاورید."));
    // The bytes are handed over here, so neither `bytes` nor `header` may be used below.
    m_pages = JetPages(std::move(bytes));
    try {
        readCatalog();
    } catch (const JetDamage& damage) {
        // Damage may show up after some tables were already noted; half a catalogue is not kept.
        m_tables.clear();
        return refuse(
            error, QStringLiteral(
                       "پروندهٔ «%1» آسیب دیده است و خوانده نمی‌شود: ") +
                       damage.what);
    }
    return true;
}

void JetFile::readCatalog()
{
    QStringList columns;
    int id = -1, name = -1, type = -1;
    visitRows(CatalogPage, &columns, [&](const QVariantList& row) {
        // visitRows() fills `columns` before it hands over the first row, so the positions are
        // looked up at that row and kept for the rest.
        if (id < 0) {
            id = columnIndex(columns, QStringLiteral("Id"));
            name = columnIndex(columns, QStringLiteral("Name"));
            type = columnIndex(columns, QStringLiteral("Type"));
        }
        const QString table = row.at(name).toString();
        // Only user tables are kept, without the "MSys" ones. The low 24 bits of the Id are the
        // definition's page: 0x01000037 gives page 0x37, which is 55.
        if (row.at(type).toInt() == UserTableType && !table.startsWith(QLatin1String("MSys")))
            m_tables.insert(table, quint32(row.at(id).toLongLong()) & 0x00ffffffu);
        return true;
    });
}

// Walks the table's data pages in order and decodes each live row. The column names are in
// `columns` before the first visit, also when the table has no rows. Throws JetDamage on a damaged
// page or row, and also when the visitor returns false.
void JetFile::visitRows(quint32 tdefPage, QStringList* columns, const RowVisitor& visit) const
{
    const JetTableDef table = readTableDef(m_pages, tdefPage);
    columns->clear();
    for (const JetColumn& column : table.columns)
        columns->append(column.name);
    for (const quint32 page : tableDataPages(m_pages, table, tdefPage)) {
        const int rows = m_pages.rowCount(page);
        for (int row = 0; row < rows; ++row) {
            quint16 entry = m_pages.rowEntry(page, row);
            if (entry & DeletedRow)
                continue;
            JetRowBytes bytes = m_pages.row(page, row);
            // An update that made a row too long for its page left a pointer to its new place.
            for (int hop = 0; entry & MovedRow; ++hop) {
                // Eight pointers are followed; a row still marked as moved after them is damage.
                // The pointer takes four bytes, so a shorter row cannot hold one.
                if (hop == MovedRowHops || bytes.size < 4)
                    throw JetDamage{
                        QStringLiteral("ردیف جابه‌جاشدهٔ %1 در صفحهٔ %2 به جایی "
                                       "نمی‌رسد")
                            .arg(row)
                            .arg(page)};
                // The upper 24 bits name the page and the lowest 8 the row: 0x00012c05 is row 5 of
                // page 300.
                const quint32 pointer = jetU32(bytes.data);
                // A target marked as deleted is still read through its pointer, while the scan
                // above skips it in its own page, so such a row is handed over once.
                entry = m_pages.rowEntry(pointer >> 8, int(pointer & 0xff)) & ~DeletedRow;
                bytes = m_pages.row(pointer);
            }
            // An empty JetDamage serves to leave both loops at once; readRows() tells it from real
            // damage by its `stopped` flag.
            if (!visit(decodeJetRow(m_pages, table, bytes)))
                throw JetDamage{};
        }
    }
}

bool JetFile::readRows(const QString& table, QStringList* columns, const RowVisitor& visit,
                       QString* error) const
{
    // Both places are filled in one call, and "%1" is put back as itself so that refuse() can set
    // the path there.
    if (!m_tables.contains(table))
        return refuse(error,
                      QStringLiteral("پروندهٔ «%1» جدول «%2» را ندارد.").arg(QStringLiteral("%1"), table));
    QStringList names;
    bool stopped = false;
    try {
        // `columns` may be null; the names then go into a local list, as visitRows() needs
        // somewhere to write them.
        visitRows(m_tables.value(table), columns ? columns : &names, [&](const QVariantList& row) {
            stopped = !visit(row);
            return !stopped;
        });
    } catch (const JetDamage& damage) {
        // The visitor ended the reading itself, so false is returned and `error` is left as it
        // was.
        if (stopped)
            return false;
        return refuse(error, QStringLiteral("جدول «%2» در پروندهٔ «%1» آسیب دیده است و خوانده "
                                            "نمی‌شود: "
                                            "%3")
                                 .arg(QStringLiteral("%1"), table, damage.what));
    }
    return true;
}

bool JetFile::readTable(const QString& table, JetTableRows* rows, QString* error) const
{
    // Rows of an earlier read are dropped first. On damage the rows read before it stay in `rows`,
    // so they are complete only when true is returned.
    rows->rows.clear();
    return readRows(
        table, &rows->columns,
        [rows](const QVariantList& row) {
            rows->rows.append(row);
            return true;
        },
        error);
}

bool JetFile::tableCounters(const QString& table, quint32* rowCount, quint32* nextAutoNumber,
                            QString* error) const
{
    if (!m_tables.contains(table))
        return refuse(error,
                      QStringLiteral("پروندهٔ «%1» جدول «%2» را ندارد.").arg(QStringLiteral("%1"), table));
    // Reads the definition alone and visits no row, so the count is the stored one, not a tally of
    // live rows. Neither output is written on failure, and both pointers must be valid.
    try {
        const JetTableDef def = readTableDef(m_pages, m_tables.value(table));
        *rowCount = def.rowCount;
        *nextAutoNumber = def.nextAutoNumber;
    } catch (const JetDamage& damage) {
        return refuse(error, QStringLiteral("جدول «%2» در پروندهٔ «%1» آسیب دیده است: %3")
                                 .arg(QStringLiteral("%1"), table, damage.what));
    }
    return true;
}

} // namespace legacy
