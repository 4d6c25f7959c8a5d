/*
 * Offers two picture buttons, one to leave the program and one to log in again, and hands the
 * choice to the Session. Both slots accept the dialog first and then act, so it is already hidden
 * when the next window comes up. leaveProgram stands outside the class because the menu also calls
 * it when a strip is asked to close.
 */
#include "app/menu/exitdialog.h"

#include "app/appcontext.h"
#include "app/menu/menuresources.h"
#include "app/menu/picturebutton.h"
#include "app/screens.h"
#include "app/session.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>

ExitDialog::ExitDialog(AppContext& ctx, Session& session, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_session(session)
{
    loadMenuPictures();
    setObjectName(QStringLiteral("Form_exit"));
    setWindowTitle(QStringLiteral("خروج از برنامه"));
    setLayoutDirection(Qt::RightToLeft);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* leaveButton = pictureButton(QStringLiteral("SpeedButton1"), QStringLiteral("خروج از برنامه"),
                                      QStringLiteral(":/menu/icons/leave.svg"), QSize(64, 48), this);
    auto* againButton = pictureButton(QStringLiteral("SpeedButton2"), QStringLiteral("ورود مجدد به برنامه"),
                                      QStringLiteral(":/menu/icons/relogin.svg"), QSize(64, 48), this);
    for (QToolButton* button : {leaveButton, againButton}) {
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setFixedSize(150, 100);
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);
    row->addWidget(leaveButton);
    row->addWidget(againButton);
    // Taken after both buttons are in the row: 16 + 150 + 16 + 150 + 16 gives a width of 348, and
    // 16 + 100 + 16 a height of 132.
    setFixedSize(sizeHint());
    connect(leaveButton, &QToolButton::clicked, this, &ExitDialog::leave);
    connect(againButton, &QToolButton::clicked, this, &ExitDialog::logInAgain);
}

void leaveProgram(AppContext& ctx, Session& session, QWidget* parent)
{
    // Either right is enough. The quit below follows whether or not the backup screen was opened.
    if (ctx.state.CanBackup || ctx.state.CanRestore)
        ctx.screens.open(QStringLiteral("Formbkf"), ctx, parent);
    session.quit();
}

// Picture buttons answer only Space by themselves; a clerk presses Enter.
void ExitDialog::keyPressEvent(QKeyEvent* event)
{
    // The cast gives null when nothing has the focus or the focused widget is no button; the key
    // then goes to QDialog, which also handles Escape.
    auto* focused = qobject_cast<QAbstractButton*>(focusWidget());
    if (focused && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        focused->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ExitDialog::leave()
{
    accept();
    // The backup screen gets this dialog's parent as its own, since the dialog itself is hidden by
    // now.
    leaveProgram(m_ctx, m_session, parentWidget());
}

void ExitDialog::logInAgain()
{
    accept();
    m_session.logInAgain();
}
