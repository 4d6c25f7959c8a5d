#include "reports/work/workrowsmodel.h"

namespace {

const char* const kTitles[workreport::kColumnCount] = {
    "کد",        "تاریخ دریافت", "تاریخ تعمیر", "تاریخ تحویل",    "تاریخ برگشت", "نام مشتری ثابت",
    "نام مشتری", "نام دستگاه",   "مبلغ تعمیر",  "مبلغ باقیمانده", "وضعیت"};

QVector<GridColumn> gridColumns()
{
    QVector<GridColumn> columns;
    for (const char* title : kTitles)
        columns.append({QString(), QString::fromUtf8(title)});
    return columns;
}

} // namespace

WorkRowsModel::WorkRowsModel(QObject* parent) : GridModel(gridColumns(), parent)
{}

void WorkRowsModel::setRows(const workreport::Rows& rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

QVariant WorkRowsModel::stored(int row, int column) const
{
    return m_rows.text(row, workreport::Column(column)).toString();
}
