#include "core/zlibcodec.h"

#include <QIODevice>
#include <zlib.h>

namespace zlibcodec {
namespace {

constexpr qint64 ReadChunk = 64 * 1024;
// The inflated output is handed on in pieces of at most this size.
constexpr uInt InflateChunk = 1024;

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

bool deflate(QIODevice& source, QIODevice& target, QString* error)
{
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_SPEED) != Z_OK)
        return fail(error, QStringLiteral("zlib could not start compressing"));
    QByteArray input;
    QByteArray output(int(ReadChunk), Qt::Uninitialized);
    bool ok = true;
    int flush = Z_NO_FLUSH;
    while (ok && flush != Z_FINISH) {
        input = source.read(ReadChunk);
        flush = source.atEnd() ? Z_FINISH : Z_NO_FLUSH;
        if (input.isEmpty() && flush != Z_FINISH) {
            ok = fail(error, source.errorString());
            break;
        }
        stream.next_in = reinterpret_cast<Bytef*>(input.data());
        stream.avail_in = uInt(input.size());
        do {
            stream.next_out = reinterpret_cast<Bytef*>(output.data());
            stream.avail_out = uInt(output.size());
            ::deflate(&stream, flush);
            const qint64 produced = output.size() - qint64(stream.avail_out);
            if (target.write(output.constData(), produced) != produced) {
                ok = fail(error, target.errorString());
                break;
            }
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return ok;
}

bool inflate(QIODevice& source, const Sink& sink, QString* error)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return fail(error, QStringLiteral("zlib could not start inflating"));
    char output[InflateChunk];
    int status = Z_OK;
    bool ok = true;
    while (ok && status != Z_STREAM_END) {
        QByteArray input = source.read(ReadChunk);
        if (input.isEmpty()) {
            ok = fail(error, QStringLiteral("the compressed stream ends too early"));
            break;
        }
        stream.next_in = reinterpret_cast<Bytef*>(input.data());
        stream.avail_in = uInt(input.size());
        do {
            stream.next_out = reinterpret_cast<Bytef*>(output);
            stream.avail_out = InflateChunk;
            status = ::inflate(&stream, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
                ok = fail(error, QStringLiteral("the compressed stream is damaged"));
                break;
            }
            const qint64 produced = qint64(InflateChunk - stream.avail_out);
            if (produced > 0 && !sink(output, produced)) {
                ok = fail(error, QStringLiteral("the inflated data could not be taken"));
                break;
            }
            // Z_BUF_ERROR without output: this piece of input is used up, read the next one.
            if (status == Z_BUF_ERROR && produced == 0)
                break;
        } while (status != Z_STREAM_END && (stream.avail_out == 0 || stream.avail_in > 0));
        if (ok && status == Z_STREAM_END && (stream.avail_in > 0 || !source.atEnd()))
            ok = fail(error, QStringLiteral("other data follows the compressed stream"));
    }
    inflateEnd(&stream);
    return ok;
}

} // namespace zlibcodec
