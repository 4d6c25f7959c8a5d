#include "core/zlibcodec.h"
#include "testfiles.h"

#include <QBuffer>
#include <QtTest>
#include <zlib.h>

namespace {

QByteArray deflated(const QByteArray& plain)
{
    QBuffer in;
    in.setData(plain);
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QString error;
    if (!zlibcodec::deflate(in, out, &error))
        qFatal("deflate failed: %s", qPrintable(error));
    return out.data();
}

// The inflated bytes, or nullopt when the stream is refused.
std::optional<QByteArray> inflated(const QByteArray& stream)
{
    QBuffer in;
    in.setData(stream);
    in.open(QIODevice::ReadOnly);
    QByteArray out;
    QString error;
    const bool ok = zlibcodec::inflate(
        in, [&](const char* data, qint64 size) { return out.append(data, size), true; }, &error);
    if (!ok) {
        if (error.isEmpty())
            qFatal("a refused stream must say why");
        return std::nullopt;
    }
    return out;
}

} // namespace

class TestZlibCodec : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void isAStandardZlibStream();
    void damagedStreamsAreRefused_data();
    void damagedStreamsAreRefused();
    void sinkRefusalStopsTheInflation();
};

void TestZlibCodec::roundTrip_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one byte") << QByteArray("x");
    QTest::newRow("repetitive, many read chunks") << QByteArray(300000, 'a');
    QTest::newRow("incompressible, many output chunks") << randomBytes(200001);
}

void TestZlibCodec::roundTrip()
{
    QFETCH(QByteArray, plain);
    const std::optional<QByteArray> back = inflated(deflated(plain));
    QVERIFY(back.has_value());
    QCOMPARE(back->size(), plain.size());
    QVERIFY(*back == plain);
}

// Another zlib reader takes our stream, and ours takes its stream: the files
// are plain RFC 1950 at the fastest level, not something of our own.
void TestZlibCodec::isAStandardZlibStream()
{
    const QByteArray plain = QByteArray("نرم افزار تعمیرات ").repeated(500);
    const QByteArray ours = deflated(plain);
    QCOMPARE(ours.left(2), QByteArray("\x78\x01"));
    QByteArray back(plain.size(), Qt::Uninitialized);
    uLongf backSize = uLongf(back.size());
    QCOMPARE(uncompress(reinterpret_cast<Bytef*>(back.data()), &backSize,
                        reinterpret_cast<const Bytef*>(ours.constData()), uLong(ours.size())),
             Z_OK);
    QCOMPARE(back, plain);

    QByteArray theirs(int(compressBound(uLong(plain.size()))), Qt::Uninitialized);
    uLongf theirsSize = uLongf(theirs.size());
    QCOMPARE(compress2(reinterpret_cast<Bytef*>(theirs.data()), &theirsSize,
                       reinterpret_cast<const Bytef*>(plain.constData()), uLong(plain.size()), 1),
             Z_OK);
    theirs.resize(int(theirsSize));
    QCOMPARE(inflated(theirs), std::optional<QByteArray>(plain));
}

void TestZlibCodec::damagedStreamsAreRefused_data()
{
    const QByteArray good = deflated(randomBytes(50000));
    QTest::addColumn<QByteArray>("stream");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("header only") << good.left(2);
    QTest::newRow("cut in the middle") << good.left(good.size() / 2);
    QTest::newRow("checksum cut off") << good.left(good.size() - 2);
    QByteArray flipped = good;
    flipped[good.size() - 1] = char(flipped[good.size() - 1] ^ 1);
    QTest::newRow("checksum wrong") << flipped;
    QTest::newRow("bytes after the stream") << good + QByteArray("\0", 1);
    QTest::newRow("two streams") << good + good;
    QTest::newRow("not compressed at all") << QByteArray("SQLite format 3").append('\0');
}

void TestZlibCodec::damagedStreamsAreRefused()
{
    QFETCH(QByteArray, stream);
    QVERIFY(!inflated(stream).has_value());
}

void TestZlibCodec::sinkRefusalStopsTheInflation()
{
    QBuffer in;
    in.setData(deflated(QByteArray(10000, 'b')));
    in.open(QIODevice::ReadOnly);
    int pieces = 0;
    QString error;
    QVERIFY(!zlibcodec::inflate(
        in, [&](const char*, qint64 size) { return size <= 1024 && ++pieces < 3; }, &error));
    QCOMPARE(pieces, 3);
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestZlibCodec)
#include "tst_zlibcodec.moc"
