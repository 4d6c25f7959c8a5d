/*
 * Lays out a column of picture entries and runs an entry's action from a click, a function key or
 * the keyboard focus. The constructor puts a stretch at each end of the column and addEntry
 * inserts between them. Each show applies the rights, renews the title and docks the strip; each
 * activation renews the title again and gives the focus to an entry that can be pressed. A request
 * to close is refused and passed on as a signal.
 */
#include "app/menu/menustrip.h"

#include "app/menu/menuresources.h"
#include "app/menu/stripentry.h"
#include "app/rights.h"
#include "app/sharedstate.h"
#include "core/digits.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A disabled button sends no click of its own, so only the partner has to be asked. It is asked at
// each click, because rights are applied after the entries are connected.
void connectEntry(QAbstractButton* clicked, QAbstractButton* partner, const std::function<void()>& action)
{
    QObject::connect(clicked, &QAbstractButton::clicked, clicked, [partner, action] {
        // A right switches picture and caption together; either one off is the entry off.
        if (partner && !partner->isEnabled())
            return;
        action();
    });
}

} // namespace

MenuStrip::MenuStrip(const QString& name, const SharedState& state)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_state(state)
{
    loadMenuPictures();
    setObjectName(name);
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(kWidth);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(4, 8, 4, 8);
    m_column->setSpacing(0);
    m_column->addStretch(1);
    m_column->addStretch(1);
}

void MenuStrip::addEntry(const QString& image, const QString& hint, const QString& icon, const QString& label,
                         const QString& caption, std::function<void()> action)
{
    auto* picture = new EntryPicture(image, hint, icon, this);
    EntryCaption* text = label.isEmpty() ? nullptr : new EntryCaption(label, caption, this);
    // Entries go between the two stretches, so the column stays centred.
    const int at = m_column->count() - 1;
    m_column->insertWidget(at, picture, 0, Qt::AlignHCenter);
    connectEntry(picture, text, action);
    // Only F1 to F12 are given out; a thirteenth entry would work without a key and without a key
    // name.
    if (m_keyedEntries < 12) {
        const QKeySequence key(Qt::Key_F1 + m_keyedEntries++);
        picture->setKeyName(key.toString(QKeySequence::NativeText));
        // A click does nothing on a picture its right has switched off, so the key does nothing either.
        connect(new QShortcut(key, this), &QShortcut::activated, picture, &QAbstractButton::click);
    }
    if (text) {
        m_column->insertWidget(at + 1, text, 0, Qt::AlignHCenter);
        m_column->insertSpacing(at + 2, 6);
        connectEntry(text, picture, action);
    }
}

void MenuStrip::addParkedEntry(const QString& image, const QString& hint, std::function<void()> action)
{
    auto* picture = new EntryPicture(image, hint, QString(), this);
    // Hidden explicitly, so showing the strip does not show it along with the other children. It
    // still belongs to the strip and can be found there by its name.
    picture->hide();
    connectEntry(picture, nullptr, action);
}

void MenuStrip::addFooter(QWidget* widget)
{
    widget->setParent(this);
    m_column->addWidget(widget);
}

void MenuStrip::dock()
{
    const QRect screenArea = (screen() ? screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // QRect::right() is the last column inside the area, hence the + 1: on an area from 0 to 1919
    // the strip starts at 1764 and its 156 pixels end exactly at 1919.
    setGeometry(screenArea.right() - kWidth + 1, screenArea.top(), kWidth, screenArea.height());
}

bool MenuStrip::event(QEvent* event)
{
    // The year or the digits may have changed in a screen opened over the strip, so the title is
    // built again on the way back.
    if (event->type() == QEvent::WindowActivate) {
        updateTitle();
        // The keyboard starts on the first entry, or stays on the one it left.
        const QList<QWidget*> entries = pressable();
        if (!entries.isEmpty() && !entries.contains(focusWidget()))
            entries.first()->setFocus(Qt::ActiveWindowFocusReason);
    }
    return QWidget::event(event);
}

QList<QWidget*> MenuStrip::pressable() const
{
    QList<QWidget*> entries;
    // The last test leaves out entries that do not fit on a low screen, so the focus never lands
    // on a picture cut off by the edge. While the strip is hidden no entry counts as visible and
    // the list is empty.
    for (EntryPicture* picture : findChildren<EntryPicture*>())
        if (picture->isVisible() && picture->isEnabled() && rect().contains(picture->geometry()))
            entries.append(picture);
    // findChildren does not go by position, so the height on the strip decides the order.
    std::sort(entries.begin(), entries.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    return entries;
}

void MenuStrip::keyPressEvent(QKeyEvent* event)
{
    const QList<QWidget*> entries = pressable();
    // This is -1 when the focus is on none of the entries; Down then goes to the first and Up to
    // the last.
    const int at = int(entries.indexOf(focusWidget()));
    int next = -1;
    switch (event->key()) {
    case Qt::Key_Down:
        // Both directions wrap round: with 8 entries, Down on index 7 gives 0 and Up on index 0
        // gives 7.
        next = at + 1 < entries.size() ? at + 1 : 0;
        break;
    case Qt::Key_Up:
        next = at > 0 ? at - 1 : int(entries.size()) - 1;
        break;
    case Qt::Key_Home:
        next = 0;
        break;
    case Qt::Key_End:
        next = int(entries.size()) - 1;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // With no entry to press, next is 0 or -1, and neither passes this test.
    if (next >= 0 && next < entries.size())
        entries.at(next)->setFocus(Qt::TabFocusReason);
}

void MenuStrip::closeEvent(QCloseEvent* event)
{
    event->ignore();
    Q_EMIT closeRequested();
}

void MenuStrip::showEvent(QShowEvent* event)
{
    updateTitle();
    // Applied at each show and not once at building, because the strips outlive a login and the
    // next user may have other rights.
    applyRights(this, m_state.Rights);
    dock();
    QWidget::showEvent(event);
}

void MenuStrip::updateTitle()
{
    setWindowTitle(
        shownDigits(QStringLiteral("نرم افزار تعمیرات سال مالی ") + m_state.FiscalYear, m_state.Digits));
}
