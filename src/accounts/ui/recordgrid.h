#pragma once

#include "core/digits.h"

#include <QAbstractTableModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVector>

class QSqlQuery;

// Rows of a query held in memory, so no statement stays open on the shared
// connection while a list is on screen (a pending read would hold up the
// next transaction).
class RecordModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Column
    {
        QString field;
        QString title;
    };

    RecordModel(QVector<Column> columns, QObject* parent);

    void load(QSqlQuery& query);
    QString text(int row, const QString& field) const;
    // The row the indicator column points at.
    void markRow(int row);
    // The digits the cells show; text() keeps what is stored.
    void setDigits(DigitSystem digits) { m_digits = digits; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVector<Column> m_columns;
    QVector<QSqlRecord> m_rows;
    int m_marked = -1;
    DigitSystem m_digits = DigitSystem::Latin;
};

// A read-only list of whole rows with titles and an indicator column, cells
// centred, the selection shown even without the focus. Its cursor is
// addressed by record number, 1 for the first row, as the list screens
// save and restore it around their dialogs.
class RecordGrid : public QTableView
{
    Q_OBJECT
public:
    RecordGrid(QVector<RecordModel::Column> columns, QWidget* parent);

    void load(QSqlQuery query);
    // Takes effect at the next load.
    void setDigits(DigitSystem digits) { m_model->setDigits(digits); }
    bool isEmpty() const { return m_model->rowCount() == 0; }
    int rowCount() const { return m_model->rowCount(); }
    // 0 when the list is empty.
    int recNo() const;
    // False (cursor unchanged) when no row has that number.
    bool setRecNo(int recNo);
    // Back to `saved`, else to the row before it, else where it is.
    void restoreRecNo(int saved);
    void moveLast() { setRecNo(rowCount()); }
    // A column of the current row, trimmed; empty when the list is empty.
    QString current(const QString& field) const;
    void setWidths(const QVector<int>& widths);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    RecordModel* m_model;
};
