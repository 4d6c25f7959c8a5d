#pragma once

#include <QWidget>
#include <functional>

struct SharedState;
class QVBoxLayout;

// One menu strip: a borderless column of pictures (with yellow captions on
// the strips that have them) docked to the right edge of the screen over its
// full height, above the program's other windows, its background left
// transparent. Entries keep the names the rights table knows them by.
class MenuStrip : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 156;

    MenuStrip(const QString& name, const SharedState& state);

    // An entry of picture `image` (and caption `label` when not empty); a
    // click on either runs `action`, unless one of the two is disabled. The
    // entries take F1, F2, … top to bottom, shown on their pictures.
    void addEntry(const QString& image, const QString& hint, const QString& icon, const QString& label,
                  const QString& caption, std::function<void()> action);
    // An entry that belongs to the strip but lies outside its visible width.
    void addParkedEntry(const QString& image, const QString& hint, std::function<void()> action);

    // A widget under the entries, such as a sign the strip carries.
    void addFooter(QWidget* widget);

    // Moves the strip to the right edge of the screen it is on.
    void dock();

Q_SIGNALS:
    // The window was asked to close; the strip stays and the menu decides.
    void closeRequested();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Up and Down walk the entries that can be pressed, Home and End reach the first and last.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateTitle();
    // The pictures a user can press, top to bottom.
    QList<QWidget*> pressable() const;

    const SharedState& m_state;
    QVBoxLayout* m_column;
    int m_keyedEntries = 0;
};
