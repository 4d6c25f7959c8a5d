#include "reports/work/workrows.h"

#include <QSqlQuery>
#include <QVariant>

namespace workreport {

QStringView Rows::text(int row, Column column) const
{
    const qsizetype cell = qsizetype(row) * kColumnCount + column;
    const quint32 begin = cell == 0 ? 0 : m_ends.at(cell - 1);
    return QStringView(m_chars).mid(begin, m_ends.at(cell) - begin);
}

void Rows::append(const QSqlQuery& query)
{
    for (int column = 0; column < kColumnCount; ++column) {
        const QVariant value = query.value(column);
        if (!value.isNull())
            m_chars.append(QStringView(value.toString()).trimmed());
        m_ends.append(quint32(m_chars.size()));
    }
    m_priceSum += query.value(kColumnCount).toLongLong();
    m_mandehSum += query.value(kColumnCount + 1).toLongLong();
}

} // namespace workreport
