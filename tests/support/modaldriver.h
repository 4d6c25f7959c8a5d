#pragma once

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <functional>

// Plays the user at the modal windows the program opens with exec(): when a
// dialog shows, the next expected step runs inside that dialog's own event
// loop, so the screens run exactly as the program wires them. A window that
// shows out of turn, or that its step leaves open, is closed and noted in
// `problems`, so a failing walk ends instead of waiting for a user.
class ModalDriver : public QObject
{
public:
    using Step = std::function<void(QDialog&)>;

    ModalDriver() { qApp->installEventFilter(this); }
    ~ModalDriver() override { qApp->removeEventFilter(this); }

    // `step` acts on the next dialog to show, which must be `objectName`.
    void expect(const QString& objectName, Step step) { m_steps.append({objectName, std::move(step)}); }
    bool done() const { return m_steps.isEmpty(); }

    QStringList problems;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (event->type() == QEvent::Show && !event->spontaneous() && dialog && dialog->isModal())
            QTimer::singleShot(0, dialog, [this, guard = QPointer<QDialog>(dialog)] { play(guard); });
        return QObject::eventFilter(watched, event);
    }

private:
    void play(const QPointer<QDialog>& dialog)
    {
        const QString name = dialog->objectName();
        if (m_steps.isEmpty() || m_steps.first().first != name) {
            problems << QStringLiteral("%1 shown out of turn").arg(name);
            dialog->reject();
            return;
        }
        const Step step = m_steps.takeFirst().second;
        step(*dialog);
        if (dialog && dialog->isVisible()) {
            problems << QStringLiteral("%1 left open").arg(name);
            dialog->reject();
        }
    }

    QList<QPair<QString, Step>> m_steps;
};
