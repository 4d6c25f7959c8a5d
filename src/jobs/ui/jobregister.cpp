/*
 * Shows the year's jobs in a searchable grid and starts the job steps on the selected one. The
 * index supplies lists of ids and the model turns them into rows; m_shownText and m_shownKind
 * remember the search behind the list, so it can be repeated when jobs change elsewhere. A step
 * reads the current row, copies it to the shared state with handOver and opens its dialog or
 * screen; where the job may have changed, the list is reloaded and the cursor put back by its
 * saved row number. Two single-shot timers drive the background reading and the change notices.
 */
#include "jobs/ui/jobregister.h"

#include "app/appcontext.h"
#include "app/input/fields.h"
#include "app/input/narrowcolumns.h"
#include "app/input/righttoleft.h"
#include "app/messages.h"
#include "app/rights.h"
#include "app/screenfailure.h"
#include "app/screens.h"
#include "app/today.h"
#include "core/digits.h"
#include "core/searchtext.h"
#include "core/sentences.h"
#include "data/database.h"
#include "data/sql.h"
#include "jobs/job.h"
#include "jobs/joblistmodel.h"
#include "jobs/jobmessages.h"
#include "jobs/jobscan.h"
#include "jobs/jobsrepository.h"
#include "jobs/ui/deliverydialog.h"
#include "jobs/ui/intakedialog.h"
#include "jobs/ui/repairdialog.h"
#include "jobs/ui/returndialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

// Q_INIT_RESOURCE cannot be used inside a namespace, so this function stands at global scope,
// ahead of the unnamed one. The call registers the icons even when they are linked in from a
// static library.
static void loadJobIcons()
{
    Q_INIT_RESOURCE(jobsicons);
}

namespace {
const QString kCaption = QStringLiteral("لیست تعمیرات");
const QString kClose = QStringLiteral("بستن");
// Reading the year's jobs between events never holds the window longer.
constexpr int kReadingSliceMs = 5;

// A key a scanner or a typist would send to a text field, not a command.
bool isTyping(const QKeyEvent& event)
{
    // Shift is not among the tested modifiers, so capitals count as typing. Enter, Escape and the
    // function keys do not, because they carry no printable text.
    return !event.text().isEmpty() && event.text().at(0).isPrint() &&
           !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// A key and what it does, held together when the status line wraps.
QString keyHint(const QString& key, QString caption)
{
    return key + QChar::Nbsp + caption.replace(QLatin1Char(' '), QChar::Nbsp);
}
} // namespace

JobRegister::JobRegister(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ctx(ctx), m_model(new JobListModel(ctx.db, this)), m_index(ctx.db), m_reader(new QTimer(this)),
      m_notices(new QTimer(this))
{
    loadJobIcons();
    setObjectName(QStringLiteral("FormTamirat"));
    setWindowTitle(kCaption);
    setLayoutDirection(Qt::RightToLeft);
    m_reader->setSingleShot(true);
    // A zero interval fires once the waiting events are handled, so each slice of reading gives
    // way to the user's keys and clicks.
    m_reader->setInterval(0);
    connect(m_reader, &QTimer::timeout, this, &JobRegister::readMoreJobs);
    m_notices->setSingleShot(true);
    // Gathers a burst of notices: the first one starts the 100 ms, those that follow while the
    // timer runs do not restart it, and one refresh covers them all.
    m_notices->setInterval(100);
    connect(m_notices, &QTimer::timeout, this, &JobRegister::showChangesFromElsewhere);
    m_index.setOnNotice([this] {
        // A hidden register ignores the notice, because activate builds the list again when the
        // window is next shown.
        if (isVisible() && !m_notices->isActive())
            m_notices->start();
    });

    auto* layout = new QVBoxLayout(this);
    auto* searchRow = new QHBoxLayout;
    auto* searchLabel = new QLabel(QStringLiteral("جستجو:"), this);
    searchLabel->setObjectName(QStringLiteral("Label1"));
    m_search = new PersianEdit(this);
    m_search->setObjectName(QStringLiteral("Edit1"));
    m_search->setMaxLength(searchtext::kMaxLength);
    m_search->installEventFilter(this);
    clearsOnEscape(m_search);
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);
    layout->addLayout(searchRow);

    // Must follow setting the layout, which it casts to QVBoxLayout and extends. buildMenu runs
    // near the end because it looks these buttons up by name and puts the context menu on the grid
    // and the fault box.
    buildButtons();

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    // Has to come before the currentRowChanged connection below: setModel gives the view a new
    // selection model, and a connection made to the former one would no longer report anything.
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows at once (Ctrl or Shift) for their labels; the current row is still the selected job.
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Tab leaves the list for the buttons instead of walking its cells.
    m_grid->setTabKeyNavigation(false);
    m_grid->setShowGrid(true);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    letColumnsNarrow(*m_grid);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_grid->verticalHeader()->setDefaultSectionSize(24);
    m_grid->verticalHeader()->setFixedWidth(14);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->installEventFilter(this);
    // The columns follow the grid's width, which the screen size and the vertical scroll bar decide.
    m_grid->viewport()->installEventFilter(this);
    // The fault box follows the current row however it moves: keys, clicks, a search or a step's return.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &JobRegister::showFault);
    layout->addWidget(m_grid, 1);

    auto* faultRow = new QHBoxLayout;
    auto* faultLabel = new QLabel(QStringLiteral("شرح خرابی:"), this);
    faultLabel->setObjectName(QStringLiteral("Label2"));
    m_fault = new QPlainTextEdit(this);
    m_fault->setObjectName(QStringLiteral("RichEdit1"));
    m_fault->setFixedHeight(70);
    writeRightToLeft(m_fault);
    faultRow->addWidget(faultLabel, 0, Qt::AlignTop);
    faultRow->addWidget(m_fault, 1);
    layout->addLayout(faultRow);

    m_keys = new QLabel(this);
    m_keys->setObjectName(QStringLiteral("StatusLine"));
    m_keys->setFrameShape(QFrame::StyledPanel);
    m_keys->setWordWrap(true);
    layout->addWidget(m_keys);

    buildMenu();
    // The size it asks for on a large screen; window placement shrinks it to
    // smaller ones, down to 1280x720 beside the menu strip.
    resize(1440, 720);
    setMinimumSize(960, 540);
}

JobRegister::~JobRegister() = default;

QToolButton* JobRegister::addButton(const char* name, const char* icon, const QString& hint,
                                    void (JobRegister::*slot)())
{
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(QStringLiteral(":/jobs/icons/%1.svg").arg(QLatin1String(icon))));
    button->setIconSize(QSize(32, 32));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    // The slot runs to its end, including any modal dialog it opens, before the register is
    // brought to the front. Menu entries and function keys click the button, so they take this
    // path as well.
    connect(button, &QToolButton::clicked, this, [this, slot] {
        (this->*slot)();
        comeBack();
    });
    return button;
}

void JobRegister::buildButtons()
{
    // Right to left: new, edit, repair, return, contact, delivery, payments, receipt, intake ticket,
    // device labels, filter, delete.
    const QList<QToolButton*> buttons = {
        addButton("SpeedButton1", "newjob", QStringLiteral("دستگاه جدید"), &JobRegister::newJob),
        addButton("SpeedButton2", "edit", QStringLiteral("اصلاح اطلاعات"), &JobRegister::editJob),
        addButton("SpeedButton3", "repair", QStringLiteral("تعمیر دستگاه"), &JobRegister::repairJob),
        addButton("SpeedButton7", "return", QStringLiteral("عدم تعمیر دستگاه"), &JobRegister::returnJob),
        addButton("SpeedButton4", "contact", QStringLiteral("تماس با مشتری"), &JobRegister::contactCustomer),
        addButton("SpeedButton5", "deliver", QStringLiteral("تحویل دستگاه"), &JobRegister::deliverJob),
        addButton("SpeedButton6", "payments", QStringLiteral("دریافت مبلغ"), &JobRegister::takePayments),
        addButton("SpeedButton10", "receipt", QStringLiteral("فاکتور"), &JobRegister::printReceipt),
        addButton("SpeedButton11", "ticket", QStringLiteral("رسید پذیرش"), &JobRegister::printIntakeTicket),
        addButton("SpeedButton12", "label", QStringLiteral("برچسب دستگاه"), &JobRegister::printLabels),
        addButton("SpeedButton8", "filter", QStringLiteral("فیلتر"), &JobRegister::filterByAccount),
        addButton("SpeedButton9", "delete", QStringLiteral("حذف"), &JobRegister::deleteJob),
    };
    auto* row = new QHBoxLayout;
    for (QToolButton* button : buttons)
        row->addWidget(button);
    row->addStretch();
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void JobRegister::buildMenu()
{
    struct Entry
    {
        const char* name;
        const char* caption;
        Qt::Key key;
        const char* button;
    };
    // The receipt button, SpeedButton10, has no entry, so it gets no key and does not appear in
    // the status line. The name N10 belongs to the closing entry added after the loop.
    static const Entry entries[] = {
        {"N1", "دستگاه جدید", Qt::Key_F1, "SpeedButton1"},
        {"N2", "اصلاح دستگاه", Qt::Key_F2, "SpeedButton2"},
        {"N3", "تعمیر دستگاه", Qt::Key_F3, "SpeedButton3"},
        {"N4", "مشاهده شماره تماس", Qt::Key_F4, "SpeedButton4"},
        {"N5", "تحویل دستگاه", Qt::Key_F5, "SpeedButton5"},
        {"N6", "دریافت مبلغ", Qt::Key_F6, "SpeedButton6"},
        {"N7", "برگشت دستگاه", Qt::Key_F7, "SpeedButton7"},
        {"N8", "فیلتر براساس تعمیرکار", Qt::Key_F8, "SpeedButton8"},
        {"N9", "حذف اطلاعات", Qt::Key_F9, "SpeedButton9"},
        {"N11", "رسید پذیرش دستگاه", Qt::Key_F11, "SpeedButton11"},
        {"N12", "چاپ برچسب دستگاه", Qt::Key_F12, "SpeedButton12"},
    };
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
    for (const Entry& entry : entries) {
        QAction* action = m_menu->addAction(QString::fromUtf8(entry.caption));
        action->setObjectName(QLatin1String(entry.name));
        action->setShortcut(QKeySequence(entry.key));
        action->setShortcutContext(Qt::WindowShortcut);
        // The names in the table must match those given in buildButtons. A name without a button
        // would give a null pointer, which the lines below use unchecked.
        auto* button = findChild<QToolButton*>(QLatin1String(entry.button));
        // A key or entry does what its button does, and only while the button is enabled.
        connect(action, &QAction::triggered, button, [button] {
            if (button->isEnabled())
                button->click();
        });
        // The window has to carry the action too, or its key would not work while the popup menu
        // is closed.
        addAction(action);
        const QString key = action->shortcut().toString(QKeySequence::PortableText);
        button->setToolTip(QStringLiteral("%1 (%2)").arg(button->toolTip(), key));
        // showKeys walks these pairs in table order and leaves out those whose button is disabled.
        m_keyed.append({action, button});
    }
    QAction* closeAction = m_menu->addAction(kClose);
    closeAction->setObjectName(QStringLiteral("N10"));
    closeAction->setShortcut(QKeySequence(Qt::Key_Escape));
    closeAction->setShortcutContext(Qt::WindowShortcut);
    connect(closeAction, &QAction::triggered, this, &QDialog::reject);
    addAction(closeAction);
    showKeys();

    for (QWidget* area :
         {static_cast<QWidget*>(this), static_cast<QWidget*>(m_grid), static_cast<QWidget*>(m_fault)}) {
        area->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(area, &QWidget::customContextMenuRequested, this,
                [this, area](const QPoint& at) { m_menu->popup(area->mapToGlobal(at)); });
    }
}

// Only the keys the user's rights let work, and Escape.
void JobRegister::showKeys()
{
    QStringList keys;
    for (const auto& [action, button] : m_keyed)
        if (button->isEnabled())
            keys << keyHint(action->shortcut().toString(QKeySequence::PortableText), action->text());
    keys << keyHint(QStringLiteral("Esc"), kClose);
    // A right-to-left mark first: the line starts with the Latin "F1" but reads from the right.
    m_keys->setText(QChar(0x200F) + keys.join(QStringLiteral("   |   ")));
}

void JobRegister::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Skipping them keeps the user's search and selection.
    if (!event->spontaneous())
        activate();
}

void JobRegister::fitColumns()
{
    ::fitColumns(*m_grid, kJobGridWidths, kJobGridColumns);
}

void JobRegister::comeBack()
{
    // After a step's dialogs and boxes close the window manager may hand the
    // focus to the strip; the function keys work only here.
    if (!isVisible())
        return;
    raise();
    activateWindow();
}

void JobRegister::activate()
{
    // The rights go first, because showKeys reads the enabled state of the buttons right after.
    applyRights(this, m_ctx.state.Rights);
    showKeys();
    m_model->setDigits(m_ctx.state.Digits);
    // Emptied before ViewTT reads the box, so that the window opens on all jobs and not on an
    // earlier search.
    m_search->clear();
    if (m_index.isComplete())
        ViewTT();
    else
        listFirstJobs();
    fitColumns();
    // The model has more columns than the grid shows; those from kJobGridColumns on are hidden.
    for (int column = kJobGridColumns; column < m_model->columnCount(); ++column)
        m_grid->setColumnHidden(column, true);
}

// The first opening lists the highest codes at once and reads the rest of the
// year between events, adding them to the list as they come.
void JobRegister::listFirstJobs()
{
    try {
        m_index.readFor(kReadingSliceMs);
    } catch (const DbError& error) {
        qWarning("job list not read: %s", error.what());
    }
    // Also runs after a failed read: the list then shows what the index holds so far, and as long
    // as the index is incomplete the timer still starts and tries once more.
    display(m_index.ids());
    m_shownText.clear();
    // Must come after display, which sets it to false. While it is true the list is the unfiltered
    // one, and readMoreJobs may add to its end; the next search or reload through display stops
    // that.
    m_listingAll = true;
    m_grid->setFocus();
    if (!m_index.isComplete())
        m_reader->start();
}

void JobRegister::readMoreJobs()
{
    if (m_index.isComplete())
        return;
    // Marks where the new ids begin: with 40 jobs before the slice and 65 after it, ids(40) gives
    // the 25 that the list lacks.
    const int listed = m_index.size();
    // Keeps this value when the read throws, so the timer is not started again and a failing
    // database is not asked over and over.
    bool complete = true;
    try {
        complete = m_index.readFor(kReadingSliceMs);
    } catch (const DbError& error) {
        // The next search or reload reads the year again.
        qWarning("job list not read: %s", error.what());
    }
    // Under a search the new ids are not added, since nobody has matched them against its text;
    // the reading itself goes on all the same.
    if (m_listingAll)
        m_model->append(m_index.ids(listed));
    if (!complete)
        m_reader->start();
}

void JobRegister::showChangesFromElsewhere()
{
    // The selected job is remembered by its id and not by its row, because jobs added or removed
    // at another counter shift the rows.
    Job selected;
    const bool hadSelection = selectedJob(&selected);
    try {
        m_index.refresh();
    } catch (const DbError& error) {
        // The list keeps what it showed; the next reload reads the year again.
        qWarning("other counters' changes not shown: %s", error.what());
        return;
    }
    // Repeats the search that produced the present list, with the same kind, whatever the search
    // box holds by now. A text without a typed key stands for the full list.
    const QVector<qint64> ids =
        searchtext::typedKey(m_shownText).isEmpty() ? m_index.ids() : m_index.find(m_shownText, m_shownKind);
    showList(ids);
    // Without an earlier selection, or when the job has left the list, this is -1, and the cursor
    // goes to the first row.
    const int row = hadSelection ? int(ids.indexOf(selected.id.toLongLong())) : -1;
    selectRow(std::max(row, 0));
    showFault();
}

void JobRegister::showList(const QVector<qint64>& ids)
{
    m_model->show(ids);
    // A new list resets the header, and with it the widths.
    fitColumns();
    for (int column = kJobGridColumns; column < m_model->columnCount(); ++column)
        m_grid->setColumnHidden(column, true);
}

void JobRegister::display(const QVector<qint64>& ids)
{
    m_listingAll = false;
    showList(ids);
    selectRow(0);
    // An empty list selects no row, and the box must not keep the last job's fault.
    showFault();
}

// Reloads the list for the text in the search box and selects the first row, so a step that wants
// its place back calls restoreCursor afterwards. With no usable text every job is listed and the
// grid takes the focus; with a search the focus stays where it is.
void JobRegister::ViewTT()
{
    const QString text = m_search->text().trimmed();
    try {
        // Runs before the remembered search is changed: if it throws, m_shownText and m_shownKind
        // still describe the list on screen.
        m_index.refresh();
        m_shownText = text;
        m_shownKind = JobSearch::Reload;
        if (searchtext::typedKey(text).isEmpty()) {
            display(m_index.ids());
            m_grid->setFocus();
            return;
        }
        display(m_index.find(text, JobSearch::Reload));
    } catch (const DbError& error) {
        // The list keeps what it showed; nothing was changed by a search.
        qWarning("job list not reloaded: %s", error.what());
    }
}

// Runs on each key release in the search box and leaves the focus there, so typing can go on.
// After a DbError it falls back to ViewTT, which tries the reload once more and keeps the old list
// if that fails too.
void JobRegister::liveSearch()
{
    try {
        m_index.refresh();
        m_shownText = m_search->text().trimmed();
        m_shownKind = JobSearch::Live;
        display(m_index.find(m_shownText, m_shownKind));
    } catch (const DbError& error) {
        qWarning("live search failed: %s", error.what());
        ViewTT();
    }
}

bool JobRegister::eventFilter(QObject* watched, QEvent* event)
{
    // The resize is not consumed; the view still handles it after the columns have been refitted.
    if (event->type() == QEvent::Resize && watched == m_grid->viewport())
        fitColumns();
    if (event->type() == QEvent::KeyPress && watched == m_search) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter never reaches the box itself. A scanned label is dealt with by openScanned; for
        // other text the live search has already filtered the list, so Enter only moves the focus
        // there.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (!openScanned())
                m_grid->setFocus();
            return true;
        }
    }
    // Consumed here, because the view would otherwise use the letters for its own keyboard search
    // among the rows.
    if (event->type() == QEvent::KeyPress && watched == m_grid && isTyping(*static_cast<QKeyEvent*>(event))) {
        typeIntoSearch(static_cast<QKeyEvent*>(event));
        return true;
    }
    // On release and not on press, since only then does the box hold the text with the new key in
    // it.
    if (event->type() == QEvent::KeyRelease && watched == m_search)
        liveSearch();
    return QDialog::eventFilter(watched, event);
}

void JobRegister::keyPressEvent(QKeyEvent* event)
{
    // Typing that reached the window itself (the focus on a button) belongs to the search box too.
    if (isTyping(*event)) {
        typeIntoSearch(event);
        return;
    }
    QDialog::keyPressEvent(event);
}

// A scanner types wherever the focus is: what is typed outside the search box
// goes on in it, so a label's text and its Enter arrive there at any typing speed.
void JobRegister::typeIntoSearch(QKeyEvent* event)
{
    m_search->setFocus();
    // A new search: what the box held from an earlier one is typed over.
    m_search->selectAll();
    // The key is sent on by hand because it was addressed to another widget and moving the focus
    // does not redirect it. As the text is selected, this first character replaces it, and the
    // next keys go to the box directly.
    QKeyEvent typed(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                    ushort(event->count()));
    QCoreApplication::sendEvent(m_search, &typed);
}

// False means the text is not a label, and Enter then works as for a typed search. True stands for
// any label, including one whose lookup failed; that failure has been reported, and the box keeps
// its text.
bool JobRegister::openScanned()
{
    const std::optional<jobscan::Label> label = jobscan::read(m_search->text());
    if (!label)
        return false;
    jobscan::Found found;
    if (!readFor([&] { found = jobscan::find(m_ctx.db.handle(), m_ctx.state.FiscalYear, *label); }))
        return true;
    // The list goes back to every job, with the scanned one selected, ready for the next scan.
    m_search->clear();
    // Needs the emptied box: the row computed below is a position in the index's full list and
    // would be wrong in a filtered one.
    ViewTT();
    switch (found.kind) {
    case jobscan::Found::Kind::Job:
        selectRow(std::max(int(m_index.ids().indexOf(found.jobId.toLongLong())), 0));
        break;
    case jobscan::Found::Kind::OtherYear:
        m_ctx.messages.show(jobmsg::kScannedOtherYear.arg(label->year), Messages::Icon::Information);
        break;
    case jobscan::Found::Kind::Unknown:
        m_ctx.messages.show(jobmsg::kScannedUnknown.arg(label->code, m_ctx.state.FiscalYear.trimmed()),
                            Messages::Icon::Information);
        break;
    }
    m_grid->setFocus();
    return true;
}

void JobRegister::selectRow(int row)
{
    // The model must reach the row before an index is made for it. On an empty list row 0 is
    // refused and no row is selected.
    if (!m_model->reach(row))
        return;
    // Straight through the selection model: the view's own row selection looks
    // for a column at the viewport's edge, which a window not laid out yet lacks.
    const QModelIndex index = m_model->index(row, 0);
    m_grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    m_grid->scrollTo(index);
}

// Counts from 1, which leaves 0 to mean that there is no current row: the fifth row has index 4
// and gives 5. selectedJob and restoreCursor subtract 1 again.
int JobRegister::currentRecNo() const
{
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

// Leaves the job untouched when it returns false, so a step has to test the result before using
// it.
bool JobRegister::selectedJob(Job* job) const
{
    const int recNo = currentRecNo();
    if (recNo == 0)
        return false;
    *job = Job::fromRecord(m_model->record(recNo - 1));
    return true;
}

void JobRegister::showFault()
{
    Job job;
    m_fault->setPlainText(selectedJob(&job) ? shownDigits(job.faultDescription, m_ctx.state.Digits)
                                            : QString());
}

// Copies the job into the shared state that the dialogs, screens and notifications work from, so
// it has to run before a step opens any of them. For a job with an account SelectedPhone keeps its
// former value, and notificationNumber looks up the account's phone instead.
void JobRegister::handOver(const Job& job)
{
    SharedState& state = m_ctx.state;
    state.SelectedId = job.id;
    state.SelectedJobCode = job.code;
    state.SelectedAccountName = job.accountName;
    state.SelectedAccountId = job.accountId;
    if (job.accountName.isEmpty())
        state.SelectedPhone = job.phone;
    state.JobPrice = job.priceAmount();
    state.SavedRecNo = currentRecNo();
}

// Selects the saved position, not the saved job. With 5 saved, row index 4 is selected; if the
// list now has four rows, as after deleting the last of five, index 3 is taken. When neither can
// be reached, the selection stays as the reload left it.
void JobRegister::restoreCursor()
{
    const int saved = m_ctx.state.SavedRecNo;
    if (m_model->reach(saved - 1))
        selectRow(saved - 1);
    else if (m_model->reach(saved - 2))
        selectRow(saved - 2);
}

int JobRegister::runJobDialog(QDialog& dialog)
{
    const int result = dialog.exec();
    // A cancelled dialog causes no reload, so the list and the cursor stay as they were.
    if (result == QDialog::Accepted)
        ViewTT();
    return result;
}

bool JobRegister::readFor(const std::function<void()>& read)
{
    return guarded(m_ctx.messages, sentences::kReadFailed, read);
}

// Must succeed before the return or delivery dialog opens. The callers stop on false, because
// JobPaidSum would still hold the amount of an earlier job.
bool JobRegister::readPaidSum(const Job& job)
{
    return readFor(
        [this, &job] { m_ctx.state.JobPaidSum = JobsRepository(m_ctx.db.handle()).paidSum(job.id); });
}

void JobRegister::newJob()
{
    // Comes before the dialog is prepared, since prepareNew puts TodaySolarDate into the date
    // field.
    refreshToday(m_ctx);
    // 1 stands for a new job and 2 for an edit. IntakeDialog tests for 1 when it saves, so the
    // mode must be set before the dialog runs.
    m_ctx.state.EditMode = 1;
    IntakeDialog dialog(m_ctx, this);
    // No restoreCursor follows: a saved job reloads the list with the first row selected, and a
    // cancelled dialog has not moved the cursor.
    if (readFor([&dialog] { dialog.prepareNew(); }))
        runJobDialog(dialog);
}

void JobRegister::editJob()
{
    Job job;
    if (!selectedJob(&job))
        return;
    refreshToday(m_ctx);
    handOver(job);
    m_ctx.state.EditMode = 2;
    IntakeDialog dialog(m_ctx, this);
    // prepareEdit reads the account names and can throw; the step then ends before a half-filled
    // form is shown.
    if (!readFor([&dialog, &job] { dialog.prepareEdit(job); }))
        return;
    runJobDialog(dialog);
    restoreCursor();
}

void JobRegister::repairJob()
{
    Job job;
    if (!selectedJob(&job))
        return;
    refreshToday(m_ctx);
    // Asked before handOver, so after a no the shared state still describes the job selected
    // earlier.
    if (!job.dateRepaired.isEmpty() &&
        !m_ctx.messages.ask(jobmsg::kAlreadyRepaired, Messages::Icon::Information))
        return;
    handOver(job);
    RepairDialog dialog(m_ctx, this);
    dialog.prepare(job);
    runJobDialog(dialog);
    restoreCursor();
}

void JobRegister::returnJob()
{
    Job job;
    if (!selectedJob(&job))
        return;
    refreshToday(m_ctx);
    handOver(job);
    if (!readPaidSum(job))
        return;
    ReturnDialog dialog(m_ctx, this);
    dialog.prepare(job);
    runJobDialog(dialog);
    restoreCursor();
}

void JobRegister::contactCustomer()
{
    Job job;
    if (!selectedJob(&job))
        return;
    handOver(job);
    m_ctx.screens.open(QStringLiteral("Formcall"), m_ctx, this);
}

void JobRegister::deliverJob()
{
    Job job;
    if (!selectedJob(&job))
        return;
    refreshToday(m_ctx);
    // Delivery needs an outcome: either a repair date or a return date is enough, and with neither
    // the step stops here. A job already delivered may go through again once the user confirms it.
    if (job.dateRepaired.isEmpty() && job.dateReturned.isEmpty()) {
        m_ctx.messages.show(jobmsg::kOutcomeUnknown, Messages::Icon::None);
        return;
    }
    if (!job.dateDelivered.isEmpty() &&
        !m_ctx.messages.ask(jobmsg::kAlreadyDelivered, Messages::Icon::Information))
        return;
    handOver(job);
    if (!readPaidSum(job))
        return;
    DeliveryDialog dialog(m_ctx, this);
    dialog.prepare(job);
    runJobDialog(dialog);
    restoreCursor();
}

void JobRegister::takePayments()
{
    Job job;
    if (!selectedJob(&job))
        return;
    refreshToday(m_ctx);
    handOver(job);
    // Both wallet values are loaded before the payment screen opens. A failed read ends the step,
    // so the screen does not open with the wallet of another account.
    const bool walletRead = readFor([this, &job] {
        const JobsRepository::Wallet wallet = JobsRepository(m_ctx.db.handle()).accountWallet(job.accountId);
        m_ctx.state.AccountWallet = wallet.amount;
        m_ctx.state.AccountWalletText = wallet.text;
    });
    if (!walletRead)
        return;
    m_ctx.screens.open(QStringLiteral("FormPrice"), m_ctx, this);
    // Reloads in every case, since open is not asked whether a payment was entered.
    ViewTT();
    restoreCursor();
}

void JobRegister::printReceipt()
{
    Job job;
    if (!selectedJob(&job))
        return;
    // Tested before the repair date, so a job with both dates is answered as returned. A receipt
    // needs a repair date and no return date.
    if (!job.dateReturned.isEmpty()) {
        m_ctx.messages.show(jobmsg::kReturned, Messages::Icon::None);
        return;
    }
    if (job.dateRepaired.isEmpty()) {
        m_ctx.messages.show(jobmsg::kNotRepaired, Messages::Icon::None);
        return;
    }
    handOver(job);
    m_ctx.screens.open(QStringLiteral("Receipt"), m_ctx, this);
}

void JobRegister::printIntakeTicket()
{
    Job job;
    if (!selectedJob(&job))
        return;
    handOver(job);
    m_ctx.screens.open(QStringLiteral("IntakeTicket"), m_ctx, this);
}

void JobRegister::printLabels()
{
    QModelIndexList rows = m_grid->selectionModel()->selectedRows();
    // The selection lists its rows in no promised order, so they are sorted to print as the list
    // shows them: rows 7, 2 and 5 become 2, 5 and 7.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList ids;
    for (const QModelIndex& row : rows)
        ids << Job::fromRecord(m_model->record(row.row())).id;
    Job current;
    // Ctrl and a click can take the highlight off the last row while it stays the current one; its
    // job then gets the label.
    if (ids.isEmpty() && selectedJob(&current))
        ids << current.id;
    if (ids.isEmpty())
        return;
    m_ctx.state.SelectedJobIds = ids;
    m_ctx.screens.open(QStringLiteral("DeviceLabels"), m_ctx, this);
}

void JobRegister::filterByAccount()
{
    // Emptied first, so that closing the list without a choice does not repeat the account picked
    // last time.
    m_ctx.state.PickedAccountName.clear();
    m_ctx.screens.open(QStringLiteral("Formlist_tamirkaran"), m_ctx, this);
    const QString picked = m_ctx.state.PickedAccountName.trimmed();
    if (picked.isEmpty())
        return;
    // Starts no live search, because that depends on key releases. The name stays in the box, so a
    // later ViewTT searches for it again, then as a reload and no longer as an account filter.
    m_search->setText(picked);
    try {
        m_index.refresh();
        m_shownText = picked;
        m_shownKind = JobSearch::Account;
        display(m_index.find(picked, JobSearch::Account));
    } catch (const DbError& error) {
        qWarning("account filter failed: %s", error.what());
        ViewTT();
    }
}

void JobRegister::deleteJob()
{
    Job job;
    if (!selectedJob(&job))
        return;
    // The question names the customer, or the account when the customer is blank. With neither it
    // shows just the job's code, without a dash.
    const QString name =
        job.customer.trimmed().isEmpty() ? job.accountName.trimmed() : job.customer.trimmed();
    if (!confirmDelete(m_ctx.messages, jobmsg::kJob.arg(job.code) +
                                           (name.isEmpty() ? QString() : QStringLiteral(" — ") + name)))
        return;
    m_ctx.state.SelectedId = job.id;
    const JobsRepository repository(m_ctx.db.handle());
    bool deleted = false;
    // Noted while the job is still in the list. After the reload restoreCursor selects whatever
    // job has moved up into this place, or the one above it if the last row was deleted.
    const int recNo = currentRecNo();
    if (!guarded(m_ctx.messages, sentences::kDeleteFailed, [&] { deleted = repository.deleteJob(job.id); }))
        return;
    // Not a database error, which guarded has already handled above: the repository declined, and
    // the user is told to delete the job's payments first.
    if (!deleted) {
        m_ctx.messages.show(jobmsg::kDeletePaymentsFirst, Messages::Icon::None);
        return;
    }
    m_ctx.state.SavedRecNo = recNo;
    ViewTT();
    restoreCursor();
}
