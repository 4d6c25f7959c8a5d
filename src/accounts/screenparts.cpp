/*
 * Builds the widgets and window dressing the accounts dialogs share, and runs their database steps
 * so that a DbError becomes a message and a false result instead of leaving the dialog.
 */
#include "accounts/screenparts.h"

#include "app/appcontext.h"
#include "app/messages.h"
#include "data/sql.h"

#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QToolButton>
#include <QtDebug>

// Stands outside the namespace because Q_INIT_RESOURCE declares its function in the enclosing
// scope; inside accountsui the name would not link.
inline void initAccountsResources()
{
    Q_INIT_RESOURCE(accounts);
}

namespace accountsui {

DialogRunner modal()
{
    return [](QDialog& dialog) { dialog.exec(); };
}

QToolButton* speedButton(QWidget* parent, const char* name, const QString& caption, const QString& icon,
                         const QString& hint)
{
    // The resources must be registered before the icon path below is looked up.
    initAccountsResources();
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(false);
    // No icon means text only with a minimum size; an icon shows alone when the caption is empty,
    // otherwise beside it.
    if (icon.isEmpty()) {
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setMinimumSize(96, 32);
    } else {
        button->setIcon(QIcon(QStringLiteral(":/accounts/icons/%1.svg").arg(icon)));
        button->setIconSize(QSize(32, 32));
        button->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    }
    return button;
}

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

void frame(QDialog& dialog, const char* name, const QString& title, TitleButtons buttons)
{
    dialog.setObjectName(QLatin1String(name));
    dialog.setLayoutDirection(Qt::RightToLeft);
    dialog.setWindowTitle(title);
    // CustomizeWindowHint drops the default title buttons, so a close button appears only when
    // added below.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (buttons == TitleButtons::CloseOnly)
        flags |= Qt::WindowCloseButtonHint;
    dialog.setWindowFlags(flags);
}

// Catches DbError only; any other exception passes through to the caller.
bool guarded(AppContext& ctx, const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const DbError& error) {
        qWarning() << "database step failed:" << error.what();
        ctx.messages.show(QStringLiteral("خطا در ذخیره اطلاعات؛ هیچ تغییری ثبت نشد. لطفا دوباره تلاش کنید"),
                          Messages::Icon::Error);
        return false;
    }
}

} // namespace accountsui
