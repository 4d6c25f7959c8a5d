#include "app/input/fields.h"

#include "app/input/righttoleft.h"
#include "app/input/solarcalendar.h"

#include "core/digits.h"
#include "core/money.h"
#include "core/solardate.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

TextEdit::TextEdit(keyboard::Layout layout, QWidget* parent) : QLineEdit(parent), m_layout(layout)
{}

void TextEdit::focusInEvent(QFocusEvent* event)
{
    keyboard::activate(m_layout);
    QLineEdit::focusInEvent(event);
}

DigitEdit::DigitEdit(QWidget* parent) : QLineEdit(parent)
{
    // A pasted text skips the key filter: its Persian digits are made 0-9 here,
    // so every reader of the field gets Latin digits.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& changed) {
        const QString latin = latinDigits(changed);
        if (latin == changed)
            return;
        const int caret = cursorPosition();
        setText(latin);
        if (text() == latin) // else a money field regrouped it and placed the caret itself
            setCursorPosition(caret);
    });
}

bool DigitEdit::accepts(QChar c) const
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('%') ||
           c == QLatin1Char('\'');
}

void DigitEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    // Keys without a printable character (arrows, Delete, Backspace, Enter, shortcuts) behave as usual.
    if (typed.size() != 1 || !typed.at(0).isPrint() || (event->modifiers() & Qt::ControlModifier)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QChar c = latinDigit(typed.at(0));
    if (accepts(c))
        insert(QString(c));
    event->accept();
}

MoneyEdit::MoneyEdit(QWidget* parent) : DigitEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &MoneyEdit::regroup);
}

std::optional<qint64> MoneyEdit::amount() const
{
    return money::parse(text());
}

void MoneyEdit::regroup()
{
    if (m_regrouping)
        return;
    const auto grouped = money::regroup(text(), cursorPosition());
    if (!grouped || grouped->text == text())
        return;
    m_regrouping = true;
    setText(grouped->text);
    setCursorPosition(grouped->caret);
    m_regrouping = false;
}

SolarDatePicker::SolarDatePicker(QWidget* parent) : DigitEdit(parent)
{
    setText(solar::text(QDate::currentDate()));
    setMaxLength(10);
    QAction* pick =
        addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QLineEdit::TrailingPosition);
    pick->setToolTip(QStringLiteral("تقویم (Alt+↓ یا F4)"));
    connect(pick, &QAction::triggered, this, &SolarDatePicker::showCalendar);
}

void SolarDatePicker::keyPressEvent(QKeyEvent* event)
{
    // The keys that open a drop-down list open the calendar.
    const bool altDown = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
    if (altDown || event->key() == Qt::Key_F4) {
        showCalendar();
        event->accept();
        return;
    }
    DigitEdit::keyPressEvent(event);
}

bool SolarDatePicker::accepts(QChar c) const
{
    return DigitEdit::accepts(c) || c == QLatin1Char('/');
}

bool SolarDatePicker::hasValidDate() const
{
    return solar::isValid(text());
}

void SolarDatePicker::showCalendar()
{
    auto* popup = new QFrame(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setLayoutDirection(Qt::RightToLeft);
    QCalendarWidget* calendarWidget = solarCalendar(popup);
    if (const auto current = solar::toGregorian(text()))
        calendarWidget->setSelectedDate(*current);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(calendarWidget);
    const auto take = [this, popup](QDate date) {
        setText(solar::text(date));
        popup->close();
        setFocus();
    };
    connect(calendarWidget, &QCalendarWidget::clicked, popup, take);
    // By keyboard: arrows walk the days, Enter takes one, Escape leaves the date as it was.
    connect(calendarWidget, &QCalendarWidget::activated, popup, take);
    auto* leave = new QShortcut(QKeySequence(Qt::Key_Escape), popup);
    connect(leave, &QShortcut::activated, popup, [this, popup] {
        popup->close();
        setFocus();
    });
    popup->adjustSize();
    // Under the field, flush with its right edge as the right-to-left dialog reads; above it
    // when the screen ends below, and moved in from a side edge it would cross.
    const QRect screenArea = screen()->availableGeometry();
    QRect place(mapToGlobal(QPoint(width() - popup->width(), height())), popup->size());
    if (place.bottom() > screenArea.bottom())
        place.moveBottom(mapToGlobal(QPoint()).y() - 1);
    place.moveRight(std::min(place.right(), screenArea.right()));
    place.moveLeft(std::max(place.left(), screenArea.left()));
    popup->move(place.topLeft());
    popup->show();
    calendarWidget->setFocus();
}

PickList::PickList(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
}

void PickList::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    if (typed.size() == 1 && typed.at(0).isPrint()) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

NameList::NameList(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

void NameList::focusInEvent(QFocusEvent* event)
{
    keyboard::activate(keyboard::Layout::Persian);
    QComboBox::focusInEvent(event);
}

DescriptionEdit::DescriptionEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    writeRightToLeft(this);
    setPlaceholderText(QStringLiteral("برای ذخیره کلید F2 را بزنید"));
    setToolTip(QStringLiteral("Enter: سطر بعد   |   F2: ذخیره"));
}

void DescriptionEdit::focusInEvent(QFocusEvent* event)
{
    keyboard::activate(keyboard::Layout::Persian);
    QPlainTextEdit::focusInEvent(event);
}

void DescriptionEdit::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2 && !event->isAutoRepeat()) {
        Q_EMIT saveRequested();
        event->accept();
        return;
    }
    QPlainTextEdit::keyReleaseEvent(event);
}

void retype(QLineEdit* field)
{
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

namespace {

class ClearOnEscape : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool escape =
            (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        // A field being destroyed is no QLineEdit any more, yet its last events still pass here.
        auto* search = qobject_cast<QLineEdit*>(watched);
        if (!escape || !search || search->text().isEmpty())
            return QObject::eventFilter(watched, event);
        // Claimed before the window's Escape (close) can take it, then handled as the key.
        event->accept();
        if (event->type() == QEvent::KeyPress) {
            search->selectAll();
            search->del();
        }
        return event->type() == QEvent::KeyPress;
    }
};

} // namespace

void clearsOnEscape(QLineEdit* search)
{
    search->installEventFilter(new ClearOnEscape(search));
}
