// Times the import of a busy shop's year from the earlier version's files:
// 100,000 jobs, 150,000 payment rows and 2,000 account customers, which must
// import in under 15 seconds. The big files are grown from the test shop's own
// Jet pages: each data page of a table is appended again and again with its
// ids (and job codes) moved on, and the table's page map is pointed at them
// all. Each copy of the payments belongs to a copy of the jobs; the test shop
// has about one payment per job, a busy year one and a half, so the payment
// copies beyond the job copies come in pairs on the same jobs, the second
// taking the first back (its amounts negated). Every job's remaining amount
// thus still agrees with its payments, and the import finds nothing to report,
// as in a well-kept shop. Build it
// optimised (-DCMAKE_BUILD_TYPE=RelWithDebInfo) and run:
// bench_import [jobs] [payments] [accounts] [folder]
// The grown files are kept in `folder` when one is named, to be imported by
// hand (from the program's first start) as well.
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

// How copies of a table's rows point at the copies of another's.
struct Reference
{
    QString column;            // empty: the rows point at nothing grown
    qint64 copies = 1;         // of the table pointed at
    QString negatedWhenPaired; // the amount a pair's second copy takes back
};

// Which copy of the rows pointed at copy k points at, and whether it takes its pair's amounts back.
std::pair<qint64, bool> referredCopy(const Reference& reference, qint64 copy)
{
    if (copy < reference.copies)
        return {copy, false};
    const qint64 extra = copy - reference.copies;
    return {extra / 2 % reference.copies, extra % 2 == 1};
}

// Appends the table's data pages until it holds `wanted` rows; the columns `shifted` of copy k move on by
// k * stride, its reference by the stride times the copy it refers to. Returns the copies, the first
// included.
qint64 grow(QByteArray& file, const QString& table, const QString& column, qint64 wanted, qint64 stride,
            const QStringList& shifted, const Reference& reference)
{
    const legacy::JetPages original(file);
    const quint32 tdef = tdefPageOf(original, table, column);
    const legacy::JetTableDef def = legacy::readTableDef(original, tdef);
    const QList<quint32> dataPages = legacy::tableDataPages(original, def, tdef);
    QList<int> shiftedAt;
    for (const QString& name : shifted)
        shiftedAt << fixedOffsetOf(def, name);
    const int referenceAt = reference.column.isEmpty() ? -1 : fixedOffsetOf(def, reference.column);
    const int negatedAt =
        reference.negatedWhenPaired.isEmpty() ? -1 : fixedOffsetOf(def, reference.negatedWhenPaired);
    QList<quint32> mapped = dataPages;
    qint64 rows = def.rowCount;
    // A pair is never left half made: its first copy alone would add to its jobs' payments.
    const auto halfPair = [&](qint64 copy) {
        return negatedAt >= 0 && copy > reference.copies && (copy - reference.copies) % 2 == 1;
    };
    for (qint64 copy = 1; rows < wanted || halfPair(copy); ++copy) {
        const auto [referred, negated] = referredCopy(reference, copy);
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
                const auto move = [&](int at, qint64 by) {
                    if (at >= 0 && start + at + 4 <= JetPageSize)
                        put32(page, start + at, legacy::jetU32(bytes + start + at) + quint32(by));
                };
                for (const int at : std::as_const(shiftedAt))
                    move(at, copy * stride);
                move(referenceAt, referred * stride);
                if (negated && negatedAt >= 0 && start + negatedAt + 4 <= JetPageSize)
                    put32(page, start + negatedAt,
                          quint32(-qint32(legacy::jetU32(bytes + start + negatedAt))));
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
    return qint64(mapped.size() / dataPages.size());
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
    const QString source = argc > 4 ? QString::fromLocal8Bit(argv[4]) : dir.filePath(QStringLiteral("old"));
    QDir().mkpath(source);

    constexpr qint64 kStride = 1000; // past the test shop's highest id and job code in every table
    const QStringList id{QStringLiteral("id")};
    QByteArray year = inflated(shop.filePath(QStringLiteral("BackupNV_1403.Zip")));
    const qint64 jobCopies = grow(year, QStringLiteral("TableTamirat"), QStringLiteral("devicename"), jobs,
                                  kStride, id + QStringList{QStringLiteral("code")}, Reference());
    grow(year, QStringLiteral("TablePrice"), QStringLiteral("typeprice"), payments, kStride, id,
         {QStringLiteral("id_tamirat"), jobCopies, QStringLiteral("price")});
    QByteArray common = inflated(shop.filePath(QStringLiteral("BackupNV_database.Zip")));
    grow(common, QStringLiteral("TableTamirkar"), QStringLiteral("str_amount"), accounts, kStride, id,
         Reference());
    save(QDir(source).filePath(QStringLiteral("1403.mdb")), year);
    save(QDir(source).filePath(QStringLiteral("database.mdb")), common);

    LegacyImport import(source, dir.filePath(QStringLiteral("data")), DatabaseServer());
    qint64 steps = 0;
    QElapsedTimer timer;
    QString lastTable;
    const auto moved = [&](const QString& table, qint64 done, qint64 total) {
        ++steps;
        if (table != lastTable)
            std::printf("%6lld ms  %s (%lld rows)\n", timer.elapsed(), qPrintable(table), total);
        if (done == total)
            std::printf("%6lld ms  %s read and written\n", timer.elapsed(), qPrintable(table));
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
