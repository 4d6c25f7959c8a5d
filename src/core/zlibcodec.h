#pragma once

#include <QString>
#include <functional>

class QIODevice;

// Backup files are one bare zlib stream (RFC 1950, 32 KiB window, the fastest
// level) of a whole file, with nothing before or after it.
namespace zlibcodec {

// Receives each inflated piece; returning false stops the inflation as a failure.
using Sink = std::function<bool(const char* data, qint64 size)>;

// Reads `source` to its end and writes it to `target` as one zlib stream.
bool deflate(QIODevice& source, QIODevice& target, QString* error);

// Inflates the one zlib stream of `source` into `sink`. Fails when the stream
// is damaged or truncated, when bytes follow it, or when the sink refuses a piece,
// so a caller never takes a partial result for a whole one.
bool inflate(QIODevice& source, const Sink& sink, QString* error);

} // namespace zlibcodec
