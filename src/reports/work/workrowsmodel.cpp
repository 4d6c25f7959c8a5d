#include "reports/work/workrowsmodel.h"

namespace {

const char* const kTitles[workreport::kColumnCount] = {
    "کد",        "تاریخ دریافت", "تاریخ تعمیر", "تاریخ تحویل",    "تاریخ برگشت", "نام مشتری ثابت",
    "نام مشتری", "نام دستگاه",   "مبلغ تعمیر",  "مبلغ باقیمانده", "وضعیت"};

} // namespace

void WorkRowsModel::setRows(const workreport::Rows& rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int WorkRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int WorkRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : workreport::kColumnCount;
}

QVariant WorkRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role == Qt::EditRole)
        return m_rows.text(index.row(), workreport::Column(index.column())).toString();
    if (role == Qt::DisplayRole)
        return shownDigits(m_rows.text(index.row(), workreport::Column(index.column())).toString(), m_digits);
    return QVariant();
}

QVariant WorkRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return QString::fromUtf8(kTitles[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}
