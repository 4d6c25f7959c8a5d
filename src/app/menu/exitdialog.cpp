#include "app/menu/exitdialog.h"

#include "app/appcontext.h"
#include "app/menu/menuresources.h"
#include "app/screens.h"
#include "app/session.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QToolButton>

namespace {

QToolButton* choiceButton(const QString& name, const QString& text, const QString& icon, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(64, 48));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFixedSize(150, 100);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

ExitDialog::ExitDialog(AppContext& ctx, Session& session, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_session(session)
{
    loadMenuPictures();
    setObjectName(QStringLiteral("Form_exit"));
    setWindowTitle(QStringLiteral("خروج از برنامه"));
    setLayoutDirection(Qt::RightToLeft);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* leaveButton = choiceButton(QStringLiteral("SpeedButton1"), QStringLiteral("خروج از برنامه"),
                                     QStringLiteral(":/menu/icons/leave.svg"), this);
    auto* againButton = choiceButton(QStringLiteral("SpeedButton2"), QStringLiteral("ورود مجدد به برنامه"),
                                     QStringLiteral(":/menu/icons/relogin.svg"), this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);
    row->addWidget(leaveButton);
    row->addWidget(againButton);
    setFixedSize(sizeHint());
    connect(leaveButton, &QToolButton::clicked, this, &ExitDialog::leave);
    connect(againButton, &QToolButton::clicked, this, &ExitDialog::logInAgain);
}

void ExitDialog::leave()
{
    accept();
    if (m_ctx.state.CanBackup || m_ctx.state.CanRestore)
        m_ctx.screens.open(QStringLiteral("Formbkf"), m_ctx, parentWidget());
    m_session.quit();
}

void ExitDialog::logInAgain()
{
    accept();
    m_session.logInAgain();
}
