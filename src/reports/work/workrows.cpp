#include "reports/work/workrows.h"

#include "data/forwardrows.h"

namespace workreport {

QStringView Rows::text(int row, Column column) const
{
    const qsizetype cell = qsizetype(row) * kColumnCount + column;
    const quint32 begin = cell == 0 ? 0 : m_ends.at(cell - 1);
    return QStringView(m_chars).mid(begin, m_ends.at(cell) - begin);
}

void Rows::append(const ForwardRows& row)
{
    for (int column = 0; column < kColumnCount; ++column) {
        m_chars.append(row.text(column).trimmed());
        m_ends.append(quint32(m_chars.size()));
    }
    m_priceSum += row.integer(kColumnCount);
    m_mandehSum += row.integer(kColumnCount + 1);
}

} // namespace workreport
