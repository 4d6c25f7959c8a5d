#pragma once

#include "core/digits.h"

#include <QAbstractTableModel>
#include <QVector>

// Turns the value a row holds into the text its cell shows.
using GridDisplay = QString (*)(const QVariant& stored);

// The text of a stored value, trimmed; a null value shows empty. A leading
// minus (a discount, a negative amount) gets a left-to-right mark so it stays
// before its digits inside a right-to-left grid.
QString gridText(const QVariant& stored);

// One column of a grid, described as data: the field it shows, the caption
// over it, how its cells sit and how a stored value becomes their text.
struct GridColumn
{
    QString field;
    QString caption;
    Qt::Alignment alignment = Qt::AlignCenter;
    GridDisplay display = &gridText;
    // The stored value, whole, as the cell's tooltip: for a text the cell cuts short.
    bool storedAsTip = false;
};

// The one model behind the program's grids. The columns are data; a kind of
// grid only says where its rows come from (`heldRows` and `stored`), so every
// grid shows captions, alignment and cell texts the same way.
class GridModel : public QAbstractTableModel
{
public:
    // What the header beside the rows shows.
    enum class RowHeader { Numbers, Blank, CurrentMark };

    GridModel(QVector<GridColumn> columns, QObject* parent);

    const QVector<GridColumn>& columns() const { return m_columns; }
    // The position of the column showing `field`; -1 when none does.
    int columnOf(const QString& field) const;
    void setRowHeader(RowHeader header) { m_rowHeader = header; }
    // The row the current-row mark points at; -1 for none.
    void markRow(int row);
    // The digits the cells show; the edit role keeps what the rows hold.
    void setDigits(DigitSystem digits);

    int rowCount(const QModelIndex& parent = {}) const final;
    int columnCount(const QModelIndex& parent = {}) const final;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    virtual int heldRows() const = 0;
    // The value `row` holds for the column at `column`.
    virtual QVariant stored(int row, int column) const = 0;

private:
    QVector<GridColumn> m_columns;
    RowHeader m_rowHeader = RowHeader::Numbers;
    int m_marked = -1;
    DigitSystem m_digits = DigitSystem::Latin;
};
