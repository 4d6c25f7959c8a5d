#include "app/menu/stripentry.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr QSize kPictureSize(141, 105);
// Shrinking below this would make the pictures unrecognisable on short screens.
constexpr QSize kSmallestPicture(56, 42);

} // namespace

EntryPicture::EntryPicture(const QString& name, const QString& hint, const QString& iconPath, QWidget* parent)
    : QAbstractButton(parent), m_icon(iconPath)
{
    setObjectName(name);
    setToolTip(hint);
    setAccessibleName(hint);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

QSize EntryPicture::sizeHint() const
{
    return kPictureSize;
}

QSize EntryPicture::minimumSizeHint() const
{
    return kSmallestPicture;
}

void EntryPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSize fitted = kPictureSize.scaled(size(), Qt::KeepAspectRatio);
    QRect area(QPoint(0, 0), fitted);
    area.moveCenter(rect().center());
    if (isEnabled() && (underMouse() || isDown() || hasFocus())) {
        QPainterPath glow;
        glow.addRoundedRect(QRectF(area).adjusted(2, 2, -2, -2), 14, 14);
        painter.fillPath(glow, QColor(255, 255, 255, isDown() ? 90 : 50));
        if (hasFocus())
            painter.strokePath(glow, QPen(QColor(255, 214, 0), 3));
    }
    if (!isEnabled())
        painter.setOpacity(0.45);
    m_icon.paint(&painter, area, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    if (!m_key.isEmpty())
        paintKeyName(painter, area);
}

void EntryPicture::setKeyName(const QString& key)
{
    m_key = key;
    setAccessibleDescription(key);
    update();
}

void EntryPicture::paintKeyName(QPainter& painter, const QRect& area)
{
    QFont small = font();
    small.setBold(true);
    small.setPointSizeF(small.pointSizeF() * 0.85);
    painter.setFont(small);
    const QFontMetrics metrics(small);
    // Left to right whatever the strip's direction: "F1" is a key's name, not Persian text.
    QRect badge(0, 0, metrics.horizontalAdvance(m_key) + 8, metrics.height() + 2);
    badge.moveTopLeft(area.topLeft() + QPoint(4, 4));
    QPainterPath frame;
    frame.addRoundedRect(QRectF(badge), 4, 4);
    painter.fillPath(frame, QColor(0, 0, 0, 170));
    painter.setPen(QColor(255, 214, 0));
    painter.drawText(badge, Qt::AlignCenter, m_key);
}

void EntryPicture::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        click();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        event->ignore();
        return;
    default:
        QAbstractButton::keyPressEvent(event);
    }
}

EntryCaption::EntryCaption(const QString& name, const QString& text, QWidget* parent)
    : QAbstractButton(parent)
{
    setObjectName(name);
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.1);
    setFont(bold);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize EntryCaption::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 8, metrics.height() + 4};
}

void EntryCaption::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // A dark halo keeps the yellow readable over a light desktop.
    painter.setPen(QColor(0, 0, 0, 170));
    painter.drawText(rect().translated(1, 1), Qt::AlignCenter, text());
    const QColor yellow = underMouse() ? QColor(255, 240, 120) : QColor(255, 214, 0);
    painter.setPen(isEnabled() ? yellow : QColor(150, 140, 100));
    painter.drawText(rect(), Qt::AlignCenter, text());
}
