#pragma once

#include <QDialog>
#include <QHash>
#include <atomic>

class LegacyImport;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QThread;

// Asks where the earlier version's files are: a folder of them, the earlier
// program's folder or a folder of its backups. Empty when cancelled.
QString chooseLegacyFolder(QWidget* parent);

// Runs an opened import on a thread of its own, so the window keeps drawing:
// one bar per table moves as its rows go in. At the end it shows the report
// (findings and figures) and where it was saved, and waits for "ادامه".
// While the import runs nothing closes the window and nothing can be pressed.
class FormLegacyImport final : public QDialog
{
    Q_OBJECT
public:
    explicit FormLegacyImport(LegacyImport& import, QWidget* parent = nullptr);
    ~FormLegacyImport() override;

    // Runs the import and the window: Accepted once the shop was written and
    // the report read, Rejected at once when the import failed (its
    // userMessage() says why; the caller shows it).
    int exec() override;

public Q_SLOTS:
    // Starts the import without waiting (exec() starts it too); once only.
    void start();
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void advance(const QString& step, qint64 done, qint64 total);
    void finish();

    LegacyImport& m_import;
    QThread* m_worker = nullptr;
    std::atomic<bool> m_agreed{false};
    bool m_running = false;
    QHash<QString, QProgressBar*> m_gauges;
    QLabel* m_status = nullptr;
    QPlainTextEdit* m_report = nullptr;
    QPushButton* m_continue = nullptr;
};
