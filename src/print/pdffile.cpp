/*
 * Writes a PDF front to back, counting bytes as they go out so that the place of each object is
 * known. Numbers come from reserve(), object() notes where each body begins, and finish() turns
 * those places into the closing table, so open() comes first and finish() last.
 */
#include "print/pdffile.h"

namespace report {

QByteArray flateStream(const QByteArray& dictionary, QByteArrayView data, int level)
{
    // qCompress puts the length in front of zlib's own stream.
    const QByteArray packed =
        qCompress(reinterpret_cast<const uchar*>(data.data()), data.size(), level).mid(4);
    return "<< " + dictionary + " /Filter /FlateDecode /Length " + QByteArray::number(packed.size()) +
           " >>\nstream\n" + packed + "\nendstream";
}

bool PdfFile::open()
{
    // The second line's high bytes tell a file transfer that the file is binary.
    return m_file.open(QIODevice::WriteOnly | QIODevice::Truncate) && write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

int PdfFile::reserve()
{
    // -1 holds the place until object() fills it in; the list's new size is the number, so number
    // 1 sits at index 0.
    m_offsets.append(-1);
    return int(m_offsets.size());
}

bool PdfFile::object(int number, const QByteArray& body)
{
    m_offsets[number - 1] = m_written;
    return write(QByteArray::number(number) + " 0 obj\n") && write(body) && write("\nendobj\n");
}

bool PdfFile::finish(int catalog, int info)
{
    // Taken before the table goes out, since startxref must name the byte where "xref" begins.
    const qint64 table = m_written;
    QByteArray xref = "xref\n0 " + QByteArray::number(m_offsets.size() + 1) + "\n0000000000 65535 f \n";
    // Readers reach an entry by multiplication, so each is exactly 20 bytes: offset 1234 gives
    // "0000001234 00000 n " and a newline.
    for (qint64 offset : std::as_const(m_offsets))
        xref += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    xref += "trailer\n<< /Size " + QByteArray::number(m_offsets.size() + 1) + " /Root " +
            QByteArray::number(catalog) + " 0 R /Info " + QByteArray::number(info) + " 0 R >>\nstartxref\n" +
            QByteArray::number(table) + "\n%%EOF\n";
    return write(xref) && m_file.flush();
}

bool PdfFile::write(const QByteArray& bytes)
{
    m_written += bytes.size();
    return m_file.write(bytes) == bytes.size();
}

} // namespace report
