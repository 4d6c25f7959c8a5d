#include "app/menu/windowplacement.h"

#include "app/menu/menustrip.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

bool isStrip(const QWidget* window)
{
    return qobject_cast<const MenuStrip*>(window) != nullptr;
}

// Windows the program places itself: dialogs and screens, not popups, hints or strips.
bool isPlaced(const QWidget* widget)
{
    if (!widget->isWindow() || isStrip(widget))
        return false;
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

QMargins framed(const QWidget* window)
{
    return window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
}

// The frame of the last framed window that went away. A window coming up while
// only the strip is shown (a report after the login closed) must not be placed
// as if it had no title bar: a window manager moves a window that then reaches
// past the screen wherever it likes.
QMargins& lastFrame()
{
    static QMargins frame;
    return frame;
}

// The window manager's frame: known for the window itself once it has been
// mapped, else taken from another framed window of the program.
QMargins frameOf(const QWidget* window)
{
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return {};
    if (!framed(window).isNull())
        return framed(window);
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other->isVisible() && isPlaced(other) && !framed(other).isNull())
            return framed(other);
    return lastFrame();
}

QScreen* screenFor(const QWidget* window)
{
    if (const QWidget* parent = window->parentWidget())
        return parent->window()->screen();
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

} // namespace

void WindowPlacement::install()
{
    qApp->installEventFilter(new WindowPlacement(qApp));
}

QRect WindowPlacement::workArea(const QScreen* screen)
{
    QRect area = screen->availableGeometry();
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (isStrip(window) && window->isVisible() && area.intersects(window->geometry()))
            area.setRight(std::min(area.right(), window->geometry().left() - 1));
    return area;
}

void WindowPlacement::place(QWidget* window)
{
    const QRect area = workArea(screenFor(window));
    const QMargins frame = frameOf(window);
    const QSize fitted =
        window->size().boundedTo(area.marginsRemoved(frame).size()).expandedTo(window->minimumSize());
    if (fitted != window->size())
        window->resize(fitted);

    // A window's position is that of its frame.
    QRect target(QPoint(), fitted.grownBy(frame));
    const QWidget* over = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const bool overScreen = over && !isStrip(over) && over->isVisible();
    target.moveCenter(overScreen ? over->frameGeometry().center() : area.center());
    // Moved in from whichever edge it crosses; the top-left corner wins when it cannot fit.
    target.moveRight(std::min(target.right(), area.right()));
    target.moveBottom(std::min(target.bottom(), area.bottom()));
    target.moveLeft(std::max(target.left(), area.left()));
    target.moveTop(std::max(target.top(), area.top()));
    window->move(target.topLeft());
    // A window already standing at its place is not moved at all, and nothing then tells the
    // window manager that the place was chosen: openbox centres such a dialog on its parent,
    // the strip, and pushes it back over the strip. Setting the same position marks it chosen.
    if (QWindow* handle = window->windowHandle())
        handle->setPosition(handle->position());
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    // A window is placed each time it comes up, not by its own moves afterwards.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (isPlaced(widget))
            place(widget);
    }
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        const auto* widget = static_cast<const QWidget*>(watched);
        if (isPlaced(widget) && !framed(widget).isNull())
            lastFrame() = framed(widget);
    }
    return QObject::eventFilter(watched, event);
}
