#include "app/messages.h"

#include "app/input/buttonrow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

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
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
}

} // namespace

void QtMessages::show(const QString& text, Icon icon)
{
    QMessageBox box(toQt(icon), QApplication::applicationDisplayName(), text, QMessageBox::Ok, activeParent());
    box.setLayoutDirection(Qt::RightToLeft);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("تایید"));
    buttonrow::leaveRoom(box.button(QMessageBox::Ok));
    box.exec();
}

bool QtMessages::ask(const QString& question, Icon icon, Answer byDefault)
{
    QMessageBox box(toQt(icon), QApplication::applicationDisplayName(), question,
                    QMessageBox::Yes | QMessageBox::No, activeParent());
    box.setLayoutDirection(Qt::RightToLeft);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("بله"));
    box.button(QMessageBox::No)->setText(QStringLiteral("خیر"));
    for (QAbstractButton* answer : box.buttons())
        buttonrow::leaveRoom(answer);
    box.setDefaultButton(byDefault == Answer::Yes ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtMessages::input(const QString& caption, const QString& prompt, const QString& initial)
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
