#include "print/pdfstream.h"

namespace report {

QByteArray flateStream(const QByteArray& dictionary, const QByteArray& data, int level)
{
    // qCompress puts the length in front of zlib's own stream.
    const QByteArray packed = qCompress(data, level).mid(4);
    return "<< " + dictionary + " /Filter /FlateDecode /Length " + QByteArray::number(packed.size()) +
           " >>\nstream\n" + packed + "\nendstream";
}

} // namespace report
