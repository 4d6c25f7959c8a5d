#include "print/pdfstream.h"

namespace report {

QByteArray flateStream(const QByteArray& dictionary, QByteArrayView data, int level)
{
    // qCompress puts the length in front of zlib's own stream.
    const QByteArray packed = qCompress(reinterpret_cast<const uchar*>(data.data()), data.size(), level).mid(4);
    return "<< " + dictionary + " /Filter /FlateDecode /Length " + QByteArray::number(packed.size()) +
           " >>\nstream\n" + packed + "\nendstream";
}

} // namespace report
