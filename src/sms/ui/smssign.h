#pragma once

#include <QLabel>
#include <QTimer>

class Database;

// The small sign on the menu strip: how many texts wait or failed, how many
// texts from customers nobody has read yet, and a failed text told once in words, without a box that stops
// the counter. A click takes the notice away.
class SmsSign : public QLabel
{
    Q_OBJECT
public:
    explicit SmsSign(Database& db, QWidget* parent = nullptr);

    // Reads the outbox again; done every few seconds while the strip is shown,
    // so a failure is taken as told only when someone can see it.
    void refresh();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void render();

    Database& m_db;
    QTimer m_timer;
    QString m_counts;
    QStringList m_failures;
};
