#include "admin/update/updatewaitwindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

UpdateWaitWindow::UpdateWaitWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Formpleasewait"));
    setLayoutDirection(Qt::RightToLeft);
    setFixedSize(389, 41);
    auto* caption =
        new QLabel(QStringLiteral("نرم افزار در حال بروزرسانی لطفا چند لحظه منتظر بمانید..."), this);
    caption->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(this))->addWidget(caption);
}

void UpdateWaitWindow::showNow()
{
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    QRect frame(QPoint(0, 0), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
    show();
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
