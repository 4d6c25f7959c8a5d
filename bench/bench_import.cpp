// Times the import of a busy shop's year from the earlier version's files:
// 100,000 jobs, 150,000 payment rows and 2,000 account customers, which must
// import in under 15 seconds. The big files are grown from the test shop's own
// Jet pages: each data page of a table is appended again and again with its
// ids moved on, and the table's page map is pointed at them all. Build it
// optimised (-DCMAKE_BUILD_TYPE=RelWithDebInfo) and run:
// bench_import [jobs] [payments] [accounts]
#include "admin/legacyimport/legacyimport.h"
#include "core/zlibcodec.h"
#include "data/legacy/jetpages.h"
#include "data/legacy/jettabledef.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using legacy::JetPageSize;

constexpr quint8 kUsageMapPage = 0x05;
constexpr quint16 kDeletedRow = 0x8000;
constexpr quint16 kMovedRow = 0x4000;

QByteArray inflated(const QString& backup)
{
    QFile compressed(backup);
    QByteArray bytes;
    QString error;
    if (!compressed.open(QIODevice::ReadOnly) ||
        !zlibcodec::inflate(
            compressed, [&](const char* data, qint64 size) { return bytes.append(data, size), true; },
            &error))
        qFatal("cannot read %s %s", qPrintable(backup), qPrintable(error));
    return bytes;
}

void put32(QByteArray& file, qint64 at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        file[at + i] = char((value >> (8 * i)) & 0xff);
}

quint32 tdefPageOf(const legacy::JetPages& pages, const QString& table, const QString& column)
{
    for (quint32 page = 3; page < pages.pageCount(); ++page) {
        if (pages.page(page)[0] != 0x02 || legacy::jetU32(pages.page(page) + 4) == page)
            continue;
        try {
            const legacy::JetTableDef def = legacy::readTableDef(pages, page);
            for (const legacy::JetColumn& c : def.columns)
                if (c.name == column)
                    return page;
        } catch (const legacy::JetDamage&) {
        }
    }
    qFatal("no table %s", qPrintable(table));
}

int fixedOffsetOf(const legacy::JetTableDef& def, const QString& column)
{
    for (const legacy::JetColumn& c : def.columns)
        if (c.name == column)
            return 2 + c.fixedOffset;
    return -1;
}

// Appends the table's data pages until it holds `wanted` rows; `shift` moves the ids of copy k.
void grow(QByteArray& file, const QString& table, const QString& column, qint64 wanted, qint64 idStride,
          const QString& reference, qint64 referenceStride, qint64 referenceCopies)
{
    const legacy::JetPages original(file);
    const quint32 tdef = tdefPageOf(original, table, column);
    const legacy::JetTableDef def = legacy::readTableDef(original, tdef);
    const QList<quint32> dataPages = legacy::tableDataPages(original, def, tdef);
    const int idAt = fixedOffsetOf(def, QStringLiteral("id"));
    const int referenceAt = reference.isEmpty() ? -1 : fixedOffsetOf(def, reference);
    QList<quint32> mapped = dataPages;
    qint64 rows = def.rowCount;
    for (qint64 copy = 1; rows < wanted; ++copy) {
        const quint32 firstCopied = quint32(file.size() / JetPageSize);
        for (const quint32 source : dataPages) {
            QByteArray page = file.mid(qint64(source) * JetPageSize, JetPageSize);
            const auto* bytes = reinterpret_cast<const uchar*>(page.constData());
            const int count = legacy::jetU16(bytes + 12);
            for (int row = 0; row < count; ++row) {
                const quint16 entry = legacy::jetU16(bytes + 14 + 2 * row);
                const int start = entry & 0x1fff;
                if (!(entry & kDeletedRow))
                    ++rows;
                if (entry & kMovedRow) {
                    // A moved row's data lies on a page of the same table: point at that page's copy.
                    const quint32 pointer = legacy::jetU32(bytes + start);
                    const qsizetype at = dataPages.indexOf(pointer >> 8);
                    put32(page, start, ((firstCopied + quint32(at)) << 8) | (pointer & 0xff));
                    continue;
                }
                if (start + idAt + 4 > JetPageSize)
                    continue;
                put32(page, start + idAt, legacy::jetU32(bytes + start + idAt) + quint32(copy * idStride));
                if (referenceAt >= 0)
                    put32(page, start + referenceAt,
                          legacy::jetU32(bytes + start + referenceAt) +
                              quint32((copy % referenceCopies) * referenceStride));
            }
            mapped.append(quint32(file.size() / JetPageSize));
            file.append(page);
        }
    }
    // Pages of bits map every page of the grown file, each as many as its bits count.
    constexpr quint32 kPagesPerMap = (JetPageSize - 4) * 8;
    QList<QByteArray> maps;
    for (const quint32 page : mapped) {
        while (maps.size() <= qsizetype(page / kPagesPerMap)) {
            maps.append(QByteArray(JetPageSize, '\0'));
            maps.last()[0] = char(kUsageMapPage);
            maps.last()[1] = 0x01;
        }
        QByteArray& map = maps[page / kPagesPerMap];
        const quint32 bit = page % kPagesPerMap;
        map[4 + bit / 8] = char(map.at(4 + bit / 8) | (1 << (bit % 8)));
    }
    const quint32 firstMap = quint32(file.size() / JetPageSize);
    for (const QByteArray& map : std::as_const(maps))
        file.append(map);
    const legacy::JetPages grown(file);
    const legacy::JetRowBytes usage = grown.row(def.usageMap);
    if (usage.size < 1 + 4 * maps.size())
        qFatal("the page map of %s has no room for %lld map pages", qPrintable(table), qint64(maps.size()));
    const qint64 usageAt = usage.data - grown.page(0);
    file.replace(usageAt, usage.size, QByteArray(usage.size, '\0'));
    file[usageAt] = 0x01;
    for (int i = 0; i < maps.size(); ++i)
        put32(file, usageAt + 1 + 4 * i, firstMap + quint32(i));
    put32(file, qint64(tdef) * JetPageSize + 16, quint32(rows));
    std::printf("%s: %lld rows on %lld pages\n", qPrintable(table), rows, qint64(mapped.size()));
}

void save(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const qint64 jobs = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100000;
    const qint64 payments = argc > 2 ? QByteArray(argv[2]).toLongLong() : 150000;
    const qint64 accounts = argc > 3 ? QByteArray(argv[3]).toLongLong() : 2000;
    const QDir shop(QStringLiteral(NURVEX_SOURCE_DIR "/tests/support/legacy/clean"));
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("old"));
    QDir().mkpath(source);

    constexpr qint64 kIdStride = 1000; // past the test shop's highest id in every table
    QByteArray year = inflated(shop.filePath(QStringLiteral("BackupNV_1403.Zip")));
    grow(year, QStringLiteral("TableTamirat"), QStringLiteral("devicename"), jobs, kIdStride, QString(), 0,
         1);
    const qint64 jobCopies = (jobs + 286) / 287;
    grow(year, QStringLiteral("TablePrice"), QStringLiteral("typeprice"), payments, kIdStride,
         QStringLiteral("id_tamirat"), kIdStride, jobCopies);
    QByteArray common = inflated(shop.filePath(QStringLiteral("BackupNV_database.Zip")));
    grow(common, QStringLiteral("TableTamirkar"), QStringLiteral("str_amount"), accounts, kIdStride,
         QString(), 0, 1);
    save(QDir(source).filePath(QStringLiteral("1403.mdb")), year);
    save(QDir(source).filePath(QStringLiteral("database.mdb")), common);

    LegacyImport import(source, dir.filePath(QStringLiteral("data")), DatabaseServer());
    qint64 steps = 0;
    QElapsedTimer timer;
    QString lastTable;
    const auto moved = [&](const QString& table, qint64, qint64 total) {
        ++steps;
        if (table != lastTable)
            std::printf("%6lld ms  %s (%lld rows)\n", timer.elapsed(), qPrintable(table), total);
        lastTable = table;
    };
    import.setProgress(moved);
    timer.start();
    const bool agreed = import.run();
    const qint64 ms = timer.elapsed();
    for (const QString& line : import.figureLines())
        std::printf("%s\n", qPrintable(line));
    std::printf("%s in %lld ms, %lld progress steps, %lld findings: %s\n", agreed ? "imported" : "FAILED", ms,
                steps, qint64(import.findings().size()), ms < 15000 ? "under 15 s" : "TOO SLOW");
    if (!agreed)
        std::printf("%s\n", qPrintable(import.errorText()));
    return agreed && ms < 15000 ? 0 : 1;
}
