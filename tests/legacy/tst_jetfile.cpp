#include "data/legacy/jetfile.h"

#include "legacyshop.h"
#include "testfiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Rows as compact JSON, sorted, so "" and NULL, 1-byte and UCS-2 text compare exactly and order does not
// matter.
QStringList rowTexts(const QJsonArray& rows)
{
    QStringList texts;
    for (const QJsonValue& row : rows)
        texts.append(QString::fromUtf8(QJsonDocument(row.toArray()).toJson(QJsonDocument::Compact)));
    texts.sort();
    return texts;
}

QStringList rowTexts(const QList<QVariantList>& rows)
{
    QJsonArray array;
    for (const QVariantList& row : rows)
        array.append(QJsonArray::fromVariantList(row));
    return rowTexts(array);
}

// The first refusal met opening the file and reading each of its tables; empty when all was read.
QString firstRefusal(const QString& path)
{
    legacy::JetFile file;
    QString error;
    if (!file.open(path, &error))
        return error;
    for (const QString& table : file.tableNames()) {
        legacy::JetTableRows rows;
        if (!file.readTable(table, &rows, &error))
            return error;
    }
    return QString();
}

QByteArray withBytes(QByteArray file, qsizetype at, const QByteArray& bytes)
{
    file.replace(at, bytes.size(), bytes);
    return file;
}

} // namespace

class TestJetFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void readsEveryLiveRowExactly_data();
    void readsEveryLiveRowExactly();
    void keepsTheLongAndAwkwardValues();
    void readsATextCodeColumnAsText();
    void refusesWhatItCannotRead_data();
    void refusesWhatItCannotRead();

private:
    QTemporaryDir m_dir;
    QString m_clean;
    QString m_dirty;
};

void TestJetFile::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_clean = m_dir.filePath(QStringLiteral("clean"));
    m_dirty = m_dir.filePath(QStringLiteral("dirty"));
    inflateLegacyShop(QStringLiteral("clean"), m_clean);
    inflateLegacyShop(QStringLiteral("dirty"), m_dirty);
}

void TestJetFile::readsEveryLiveRowExactly_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("table");
    const QJsonObject files = legacyExpectedFiles(QStringLiteral("clean"));
    // database.mdb carries a database password; 1403.mdb holds deleted rows and rows moved by updates.
    for (auto file = files.begin(); file != files.end(); ++file) {
        const QJsonObject tables = file.value().toObject().value(QStringLiteral("tables")).toObject();
        for (auto table = tables.begin(); table != tables.end(); ++table)
            QTest::addRow("%s %s", qPrintable(file.key()), qPrintable(table.key()))
                << file.key() << table.key();
    }
}

void TestJetFile::readsEveryLiveRowExactly()
{
    QFETCH(QString, file);
    QFETCH(QString, table);
    const QJsonObject expected = legacyExpectedFiles(QStringLiteral("clean"))
                                     .value(file)
                                     .toObject()
                                     .value(QStringLiteral("tables"))
                                     .toObject()
                                     .value(table)
                                     .toObject();
    legacy::JetFile jet;
    QString error;
    QVERIFY2(jet.open(QDir(m_clean).filePath(file), &error), qPrintable(error));
    legacy::JetTableRows rows;
    QVERIFY2(jet.readTable(table, &rows, &error), qPrintable(error));

    QStringList columns;
    for (const QJsonValue& column : expected.value(QStringLiteral("columns")).toArray())
        columns.append(column.toArray().at(0).toString());
    QCOMPARE(rows.columns, columns);
    QCOMPARE(rowTexts(rows.rows), rowTexts(expected.value(QStringLiteral("rows")).toArray()));
    quint32 stored = 0;
    quint32 nextId = 0;
    QVERIFY(jet.tableCounters(table, &stored, &nextId, &error));
    QCOMPARE(qsizetype(stored), rows.rows.size());
    const int id = int(rows.columns.indexOf(QStringLiteral("id")));
    for (const QVariantList& row : std::as_const(rows.rows))
        QVERIFY(id < 0 || row.at(id).toUInt() <= nextId);
}

void TestJetFile::keepsTheLongAndAwkwardValues()
{
    legacy::JetFile jet;
    QString error;
    QVERIFY2(jet.open(QDir(m_clean).filePath(QStringLiteral("1403.mdb")), &error), qPrintable(error));
    legacy::JetTableRows jobs;
    QVERIFY2(jet.readTable(QStringLiteral("TableTamirat"), &jobs, &error), qPrintable(error));
    const int id = int(jobs.columns.indexOf(QStringLiteral("id")));
    const int fault = int(jobs.columns.indexOf(QStringLiteral("descr_kharabi")));
    QHash<int, QVariantList> byId;
    for (const QVariantList& row : std::as_const(jobs.rows))
        byId.insert(row.at(id).toInt(), row);

    for (const int deleted : {41, 151, 261})
        QVERIFY2(!byId.contains(deleted), qPrintable(QString::number(deleted)));
    const QString longMemo = byId.value(58).at(fault).toString();
    QCOMPARE(longMemo.size(), 5000);
    QVERIFY(longMemo.contains(QStringLiteral("\r\n")));
    QVERIFY(byId.value(13).at(fault).toString().contains(QLatin1Char('\\')));
    const int customer = int(jobs.columns.indexOf(QStringLiteral("customer")));
    QVERIFY(!byId.value(6).at(customer).isNull());
    QCOMPARE(byId.value(6).at(customer).toString(), QString());
}

void TestJetFile::readsATextCodeColumnAsText()
{
    legacy::JetFile jet;
    QString error;
    QVERIFY2(jet.open(QDir(m_dirty).filePath(QStringLiteral("1402.mdb")), &error), qPrintable(error));
    legacy::JetTableRows jobs;
    QVERIFY2(jet.readTable(QStringLiteral("TableTamirat"), &jobs, &error), qPrintable(error));
    QCOMPARE(jobs.rows.size(), 297);
    const int id = int(jobs.columns.indexOf(QStringLiteral("id")));
    const int code = int(jobs.columns.indexOf(QStringLiteral("code")));
    QHash<int, QVariant> codes;
    for (const QVariantList& row : std::as_const(jobs.rows))
        codes.insert(row.at(id).toInt(), row.at(code));
    QCOMPARE(codes.value(12), QVariant(QStringLiteral(" 12")));
    QCOMPARE(codes.value(21), QVariant(QString(QLatin1String(""))));
    QCOMPARE(codes.value(9), QVariant(QStringLiteral("9")));
}

void TestJetFile::refusesWhatItCannotRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("says");
    const QByteArray common = fileBytes(QDir(m_clean).filePath(QStringLiteral("database.mdb")));
    const QByteArray year = fileBytes(QDir(m_clean).filePath(QStringLiteral("1403.mdb")));
    const QString damaged = QStringLiteral("آسیب دیده");
    QTest::newRow("cut inside a page") << year.left(year.size() / 2 + 100) << damaged;
    QTest::newRow("cut at a page end") << year.left(40 * 4096) << damaged;
    QTest::newRow("random bytes") << randomBytes(40 * 4096) << QStringLiteral("پروندهٔ Access نیست");
    QTest::newRow("random pages after the header")
        << common.left(4096) + randomBytes(common.size() - 4096) << damaged;
    // The catalog's definition continues on a page far past the file's end.
    QTest::newRow("a page outside the file")
        << withBytes(common, 2 * 4096 + 4, QByteArray::fromHex("ffffff00")) << damaged;
    QTest::newRow("empty") << QByteArray() << QStringLiteral("پروندهٔ Access نیست");
    QTest::newRow("Access 2007") << withBytes(common, 4, "Standard ACE DB") << QStringLiteral("Access 2007");
    QTest::newRow("Access 2010 version byte")
        << withBytes(common, 0x14, QByteArray(1, '\x03')) << QStringLiteral("Access 2007");
    QTest::newRow("Access 97") << withBytes(common, 0x14, QByteArray(1, '\x00'))
                               << QStringLiteral("Access 97");
    // The encoding key lies under the header's fixed mask; it is 0 in a plain file, so flipping
    // its masked bytes gives it a value without knowing the mask.
    QByteArray encoded = common;
    encoded[0x3e] = char(encoded[0x3e] ^ 0x5a);
    QTest::newRow("RC4-encoded pages") << encoded << QStringLiteral("رمزگذاری پایگاه داده");
}

void TestJetFile::refusesWhatItCannotRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, says);
    const QString path = writeFileBytes(m_dir.filePath(QStringLiteral("damaged/1403.mdb")), bytes);
    const QString refusal = firstRefusal(path);
    QVERIFY2(refusal.contains(says), qPrintable(refusal));
    QVERIFY2(refusal.contains(QDir::toNativeSeparators(path)), qPrintable(refusal));
}

QTEST_GUILESS_MAIN(TestJetFile)
#include "tst_jetfile.moc"
