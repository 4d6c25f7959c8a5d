#include "accounts/ui/screenparts.h"

#include <QDialog>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

inline void initAccountsResources()
{
    Q_INIT_RESOURCE(accounts);
}

namespace accountsui {
namespace {

// Swallows Escape before QDialog turns it into a silent "cancel".
class EscapeIgnored final : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QToolButton* speedButton(QWidget* parent, const char* name, const QString& caption, const QString& icon,
                         const QString& hint)
{
    initAccountsResources();
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(false);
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
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (buttons == TitleButtons::CloseOnly)
        flags |= Qt::WindowCloseButtonHint;
    dialog.setWindowFlags(flags);
}

QLabel* closeOnlyByButtons(QDialog& dialog)
{
    dialog.installEventFilter(new EscapeIgnored(&dialog));
    QLabel* hint = label(&dialog, "HintLine",
                         QStringLiteral("این پنجره با Esc بسته نمی شود؛ یکی از دکمه های آن را بزنید"));
    hint->setStyleSheet(QStringLiteral("color: #555;"));
    return hint;
}

} // namespace accountsui
