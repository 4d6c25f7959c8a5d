#include "app/users/userslist.h"

#include "app/appcontext.h"
#include "app/grid/rowpicker.h"
#include "app/grid/valuerows.h"
#include "app/input/fields.h"
#include "app/menu/menuresources.h"
#include "app/menu/picturebutton.h"
#include "app/messages.h"
#include "app/rights.h"
#include "app/screenfailure.h"
#include "app/users/userdialog.h"
#include "app/users/userssteps.h"
#include "core/searchtext.h"
#include "core/sentences.h"
#include "data/sql.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

class EnterToGrid : public QObject
{
public:
    EnterToGrid(QWidget* grid, QObject* parent) : QObject(parent), m_grid(grid) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        m_grid->setFocus();
        return true;
    }

private:
    QWidget* m_grid;
};

} // namespace

UsersList::UsersList(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    loadMenuPictures();
    setObjectName(QStringLiteral("FormUsersAccount"));
    setWindowTitle(QStringLiteral("مدیریت کاربران"));
    setLayoutDirection(Qt::RightToLeft);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(860, 480);

    m_search = new LatinEdit(this);
    m_search->setObjectName(QStringLiteral("Edit1"));
    m_search->setMaxLength(searchtext::kMaxLength);
    m_add = pictureButton(QStringLiteral("SpeedButton1"), QStringLiteral("کاربر جدید"),
                          QStringLiteral(":/menu/icons/useradd.svg"), QSize(32, 32), this);
    auto* edit = pictureButton(QStringLiteral("SpeedButton2"), QStringLiteral("ویرایش کاربر"),
                               QStringLiteral(":/menu/icons/useredit.svg"), QSize(32, 32), this);
    auto* remove = pictureButton(QStringLiteral("SpeedButton3"), QStringLiteral("حذف کاربر"),
                                 QStringLiteral(":/menu/icons/userdelete.svg"), QSize(32, 32), this);

    const Qt::Alignment leading = Qt::AlignLeading | Qt::AlignVCenter;
    m_model = new ValueRows({{QStringLiteral("usern"), QStringLiteral("نام کاربر"), leading},
                             {QStringLiteral("usertype"), QStringLiteral("نوع کاربر"), leading},
                             {QStringLiteral("descr"), QStringLiteral("توضیحات"), leading}},
                            this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    pickRowsOneAtATime(*m_grid);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setAlternatingRowColors(true);
    m_search->installEventFilter(new EnterToGrid(m_grid, this));

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_add);
    bar->addWidget(edit);
    bar->addWidget(remove);
    bar->addStretch(1);
    bar->addWidget(new QLabel(QStringLiteral("جستجو:"), this));
    bar->addWidget(m_search);
    for (QToolButton* button : {m_add, edit, remove})
        button->setAutoRaise(true);
    auto* page = new QVBoxLayout(this);
    page->addLayout(bar);
    page->addWidget(m_grid);

    clearsOnEscape(m_search);
    connect(m_search, &QLineEdit::textEdited, this, &UsersList::search);
    connect(m_add, &QToolButton::clicked, this, &UsersList::addUser);
    connect(edit, &QToolButton::clicked, this, &UsersList::editUser);
    connect(remove, &QToolButton::clicked, this, &UsersList::deleteUser);
    connect(m_grid, &QTableView::doubleClicked, this, &UsersList::editUser);
}

void UsersList::showEvent(QShowEvent* event)
{
    if (const std::optional<bool> mayAdd = usersService(m_ctx).mayAddUsers())
        m_add->setEnabled(*mayAdd);
    viewList();
    m_search->clear();
    m_grid->setColumnWidth(0, 130);
    m_grid->setColumnWidth(1, 130);
    m_grid->setColumnWidth(2, 550);
    applyRights(this, m_ctx.state.Rights);
    QDialog::showEvent(event);
}

void UsersList::viewList()
{
    guarded(m_ctx.messages, sentences::kReadFailed, [this] { fillGrid(usersService(m_ctx).list()); });
}

void UsersList::search()
{
    guarded(m_ctx.messages, sentences::kReadFailed, [this] {
        if (const auto found = usersService(m_ctx).search(m_search->text()))
            fillGrid(*found);
    });
}

void UsersList::fillGrid(const QVector<UserListRow>& rows)
{
    m_rows = rows;
    QVector<QVariantList> shown;
    for (const UserListRow& row : rows)
        shown.append({row.usern, userTypeCaption(row.userType), row.descr});
    m_model->setRows(shown);
    moveTo(0);
}

void UsersList::moveTo(int row)
{
    if (row >= 0 && row < m_rows.size())
        m_grid->selectionModel()->setCurrentIndex(
            m_model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int UsersList::currentRow() const
{
    return m_rows.isEmpty() ? -1 : m_grid->currentIndex().row();
}

void UsersList::openDialog(UsersService::EditMode mode, qint64 id)
{
    UserDialog dialog(m_ctx, mode, id, this);
    dialog.exec();
}

void UsersList::addUser()
{
    if (!m_add->isEnabled())
        return;
    openDialog(UsersService::EditMode::Add, 0);
    viewList();
}

void UsersList::editUser()
{
    const int row = currentRow();
    if (row < 0)
        return;
    openDialog(UsersService::EditMode::Edit, m_rows.at(row).id);
    viewList();
    moveTo(row);
}

void UsersList::deleteUser()
{
    const int row = currentRow();
    if (row < 0)
        return;
    guarded(m_ctx.messages, sentences::kDeleteFailed, [&] {
        if (!removeUser(m_ctx, m_rows.at(row)))
            return;
        fillGrid(usersService(m_ctx).list());
        moveTo(row - 1);
    });
}
