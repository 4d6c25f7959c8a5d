/*
 * Lays out the window that both warehouse lists use: search box and tool buttons in a row above a
 * grid. The constructor makes the controls, then the screen's own constructor calls `attach` to
 * give the grid its rows and connect the add, edit and delete buttons. Each showing applies the
 * user's rights, reloads the list and puts the focus on the grid, so a list has to be attached
 * before the window first shows. Typing goes to the screen's `search`.
 */
#include "warehouse/ui/warehouselistscreen.h"

#include "app/appcontext.h"
#include "app/grid/rowpicker.h"
#include "app/input/fields.h"
#include "app/rights.h"
#include "core/searchtext.h"
#include "warehouse/ui/warehouselist.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

WarehouseListScreen::WarehouseListScreen(AppContext& ctx, const QString& objectName, const QString& title,
                                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ctx(ctx), m_grid(new QTableView(this)), m_search(new PersianEdit(this)), m_buttons(new QHBoxLayout)
{
    // Registers the icons compiled into the program; from a static library they can otherwise be
    // missing at run time.
    Q_INIT_RESOURCE(warehouse);
    setObjectName(objectName);
    setWindowTitle(title);
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    auto* label = new QLabel(QStringLiteral("جستجو:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    m_search->setObjectName(QStringLiteral("Edit1"));
    m_search->setMaxLength(searchtext::kMaxLength);
    m_search->setMinimumWidth(220);
    label->setBuddy(m_search);
    m_buttons->addWidget(label);
    m_buttons->addWidget(m_search);
    m_buttons->addSpacing(12);

    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    pickRowsOneAtATime(*m_grid);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->verticalHeader()->setDefaultSectionSize(24);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    keepSelectionVisible(*m_grid);

    auto* top = new QHBoxLayout;
    top->addLayout(m_buttons);
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid);

    addToolButton(QStringLiteral("SpeedButton5"), QStringLiteral("add"), QStringLiteral("افزودن"));
    addToolButton(QStringLiteral("SpeedButton6"), QStringLiteral("edit"), QStringLiteral("اصلاح"));
    addToolButton(QStringLiteral("SpeedButton7"), QStringLiteral("delete"), QStringLiteral("حذف"));
    connect(m_search, &QLineEdit::returnPressed, m_grid, qOverload<>(&QWidget::setFocus));
    clearsOnEscape(m_search);
    // `textEdited` comes from the user's typing, not from `setText` in code.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& typed) { search(typed); });
}

QToolButton* WarehouseListScreen::addToolButton(const QString& objectName, const QString& icon,
                                                const QString& hint)
{
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setIcon(QIcon(QStringLiteral(":/warehouse/icons/%1.svg").arg(icon)));
    button->setIconSize(QSize(32, 32));
    button->setAutoRaise(true);
    button->setToolTip(hint);
    // Inserting at the count appends: a screen's extra button lands after delete, still before the
    // stretch, which belongs to the outer row.
    m_buttons->insertWidget(m_buttons->count(), button);
    return button;
}

void WarehouseListScreen::attach(WarehouseList& list, const QVector<int>& widths)
{
    m_list = &list;
    m_grid->setModel(&list.rows());
    // After `setModel`, which installs a selection model of its own; the grid then shares the
    // list's cursor.
    m_grid->setSelectionModel(list.rows().cursor());
    // A column without a width of its own takes the grid's whole width.
    m_grid->horizontalHeader()->setStretchLastSection(widths.size() == 1 && widths.first() <= 0);
    // Zero or less sets no width here; {470, 110, 170, 170} sets all four.
    for (int column = 0; column < widths.size(); ++column)
        if (widths.at(column) > 0)
            m_grid->setColumnWidth(column, widths.at(column));
    // Found by the names the constructor gave them. A second `attach` would connect them again,
    // and one click would run the work twice.
    connect(findChild<QToolButton*>(QStringLiteral("SpeedButton5")), &QToolButton::clicked, this,
            [this] { addRow(); });
    connect(findChild<QToolButton*>(QStringLiteral("SpeedButton6")), &QToolButton::clicked, this,
            [this] { editRow(); });
    connect(findChild<QToolButton*>(QStringLiteral("SpeedButton7")), &QToolButton::clicked, this,
            [this] { m_list->deleteSelected(); });
}

void WarehouseListScreen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    applyRights(this, m_ctx.state.Rights);
    m_list->reload();
    m_grid->setFocus();
}
