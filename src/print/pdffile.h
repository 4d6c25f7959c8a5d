#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QVector>

namespace report {

// A PDF stream object's body: `dictionary`'s entries, then `data` packed with
// zlib at `level` (1 fastest, 9 smallest).
QByteArray flateStream(const QByteArray& dictionary, QByteArrayView data, int level);

// A PDF file written object by object: objects are numbered from 1 as they are
// reserved, may be written in any order, and the table of where each begins
// follows them.
class PdfFile
{
public:
    explicit PdfFile(const QString& path) : m_file(path) {}
    bool open();
    int reserve();
    // `body` is the object's value, e.g. a dictionary or a stream.
    bool object(int number, const QByteArray& body);
    // Ends the file with its table and trailer; every reserved object must have been written.
    bool finish(int catalog, int info);

private:
    bool write(const QByteArray& bytes);

    QFile m_file;
    QVector<qint64> m_offsets;
    qint64 m_written = 0;
};

} // namespace report
