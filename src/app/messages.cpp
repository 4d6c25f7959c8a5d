#include "app/messages.h"

#include "app/input/buttonrow.h"
#include "app/menu/windowplacement.h"
#include "core/bidi.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon toQt(Messages::Icon icon)
{
    switch (icon) {
    case Messages::Icon::Information:
        return QMessageBox::Information;
    case Messages::Icon::Warning:
        return QMessageBox::Warning;
    case Messages::Icon::Error:
        return QMessageBox::Critical;
    case Messages::Icon::Question:
        return QMessageBox::Question;
    case Messages::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QWidget* activeParent()
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() ? modal : QApplication::activeWindow();
}

// The window manager draws the title larger than the box's font, beside its
// icon and buttons; this much room beyond the title's width keeps it whole.
constexpr int kTitleBarRoom = 160;

// A right-to-left box with the program's title, wide enough for that title,
// centred on the window it answers. It gets its final size only as it comes
// up, after the program's window placement has already seen it, so it is
// placed again then; else it stands off towards its parent's corner.
class Box : public QMessageBox
{
public:
    Box(Messages::Icon icon, const QString& text, StandardButtons buttons)
        : QMessageBox(toQt(icon), QApplication::applicationDisplayName(), text, buttons, activeParent())
    {
        setLayoutDirection(Qt::RightToLeft);
        QFont titleFont = font();
        titleFont.setBold(true);
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
        const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + kTitleBarRoom;
        if (auto* grid = qobject_cast<QGridLayout*>(layout()))
            grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                          grid->rowCount(), 0, 1, grid->columnCount());
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        WindowPlacement::place(this);
    }
};

} // namespace

bool confirmDelete(Messages& messages, const QString& record)
{
    return messages.ask(QStringLiteral("آیا میخواهید این اطلاعات را حذف کنید؟\n") + bidi::latinRuns(record),
                        Messages::Icon::Warning, Messages::Answer::No);
}

void QtMessages::show(const QString& text, Icon icon)
{
    Box box(icon, text, QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("تایید"));
    buttonrow::leaveRoom(box.button(QMessageBox::Ok));
    box.exec();
}

bool QtMessages::ask(const QString& question, Icon icon, Answer byDefault)
{
    Box box(icon, question, QMessageBox::Yes | QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("بله"));
    box.button(QMessageBox::No)->setText(QStringLiteral("خیر"));
    for (QAbstractButton* answer : box.buttons())
        buttonrow::leaveRoom(answer);
    box.setDefaultButton(byDefault == Answer::Yes ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

int QtMessages::choose(const QString& question, const QStringList& answers, int byDefault, Icon icon)
{
    Box box(icon, question, QMessageBox::NoButton);
    QList<QAbstractButton*> buttons;
    // One role for all, so the box keeps them in the order given.
    for (const QString& answer : answers) {
        buttons << box.addButton(answer, QMessageBox::AcceptRole);
        buttonrow::leaveRoom(buttons.last());
    }
    box.setDefaultButton(qobject_cast<QPushButton*>(buttons.value(byDefault)));
    box.setEscapeButton(buttons.last());
    box.exec();
    const qsizetype pressed = buttons.indexOf(box.clickedButton());
    return pressed < 0 ? int(answers.size()) - 1 : int(pressed);
}

std::optional<QString> QtMessages::input(const QString& caption, const QString& prompt,
                                         const QString& initial)
{
    QInputDialog dialog(activeParent());
    dialog.setLayoutDirection(Qt::RightToLeft);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initial);
    dialog.setOkButtonText(QStringLiteral("تایید"));
    dialog.setCancelButtonText(QStringLiteral("انصراف"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}
