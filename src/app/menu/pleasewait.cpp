#include "app/menu/pleasewait.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>

PleaseWait::PleaseWait(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Formpleasewait"));
    setLayoutDirection(Qt::RightToLeft);
    setFixedSize(389, 41);
    setStyleSheet(QStringLiteral("#Formpleasewait { background: #fff8d6; border: 1px solid #c9a227; }"
                                 "QLabel { color: #3a2f00; font-weight: bold; }"));
    setAttribute(Qt::WA_StyledBackground);
    auto* caption =
        new QLabel(QStringLiteral("نرم افزار در حال بروزرسانی لطفا چند لحظه منتظر بمانید..."), this);
    caption->setObjectName(QStringLiteral("Label1"));
    caption->setAlignment(Qt::AlignCenter);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->addWidget(caption);
}

void PleaseWait::showNow()
{
    QScreen* where = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    QRect area(QPoint(0, 0), size());
    area.moveCenter(where->availableGeometry().center());
    move(area.topLeft());
    show();
    raise();
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
