#pragma once

#include "core/digits.h"

#include <QHash>
#include <QItemSelectionModel>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QVariantMap>

// The rows a warehouse list shows, with the cursor of its grid. Record numbers
// count from 1 as the lists hand them around in `SavedRecNo`; 0 means no row.
// The grid shares the selection model, so moving the cursor here moves the grid.
class SqlList : public QSqlQueryModel
{
    Q_OBJECT
public:
    explicit SqlList(QObject* parent = nullptr);

    // Runs `sql` with bound `params` and fetches every row (the cursor may go to the last).
    void load(const QSqlDatabase& db, const QString& sql, const QVariantMap& params = {});
    // The digits the cells show; text() keeps what is stored.
    void setDigits(DigitSystem digits) { m_digits = digits; }
    // Titles of the columns the grid shows, by column name.
    void setTitles(const QHash<QString, QString>& titles) { m_titles = titles; }

    QItemSelectionModel* cursor() { return &m_cursor; }
    bool isEmpty() const { return rowCount() == 0; }
    int recNo() const;
    // False, with the cursor unmoved, when there is no such row.
    bool moveTo(int recNo);
    void moveLast() { moveTo(rowCount()); }
    // The current row's column, trimmed; "" when absent.
    QString text(const QString& column) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QItemSelectionModel m_cursor;
    QHash<QString, QString> m_titles;
    DigitSystem m_digits = DigitSystem::Latin;
};
