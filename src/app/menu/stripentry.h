#pragma once

#include <QAbstractButton>
#include <QIcon>

// The picture of a strip entry: an icon scaled into the space the strip can
// give it, with its hint. Disabled (by a right) it is drawn grey and takes no click.
// It takes the keyboard too: framed while it has the focus, Enter or Space
// presses it, and the arrows are left to the strip to walk its entries. The
// key that presses it from anywhere on its strip is drawn in its corner.
class EntryPicture : public QAbstractButton
{
    Q_OBJECT
public:
    EntryPicture(const QString& name, const QString& hint, const QString& iconPath,
                 QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    void setKeyName(const QString& key);
    QString keyName() const { return m_key; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paintKeyName(QPainter& painter, const QRect& area);

    QIcon m_icon;
    QString m_key;
};

// The yellow caption under a picture; it answers a click like its picture.
class EntryCaption : public QAbstractButton
{
    Q_OBJECT
public:
    EntryCaption(const QString& name, const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
