#pragma once

#include "jobs/jobsearchindex.h"

#include <QDialog>
#include <QVector>
#include <functional>

struct AppContext;
struct Job;
class JobListModel;
class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTableView;
class QTimer;
class QToolButton;

// The shop's working screen: every job of the fiscal year, highest code
// first, with a button, a popup-menu entry and a function key for each step
// of a job's life. It hands the selected job to the step's dialog through the
// shared state and puts the cursor back afterwards.
class JobRegister : public QDialog
{
    Q_OBJECT
public:
    explicit JobRegister(AppContext& ctx, QWidget* parent = nullptr);
    ~JobRegister() override;

    // Reloads the list from the search box, matching at the start of each column.
    void ViewTT();
    // The search on each keystroke, matching inside names as well.
    void liveSearch();

    // 1 = first row; 0 when the list is empty.
    int currentRecNo() const;
    JobListModel* jobs() const { return m_model; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildButtons();
    QToolButton* addButton(const char* name, const char* icon, const QString& hint,
                           void (JobRegister::*slot)());
    void buildMenu();
    void showKeys();
    void activate();
    // Column widths in the designed proportions across the grid's width.
    void fitColumns();
    // Makes the register the active window again after a step.
    void comeBack();
    void display(const QVector<qint64>& ids);
    void listFirstJobs();
    void readMoreJobs();
    // Another counter changed jobs of this year: the list shows them as a
    // reload would, and the selected job stays selected.
    void showChangesFromElsewhere();
    void showList(const QVector<qint64>& ids);
    void selectRow(int row);
    void typeIntoSearch(QKeyEvent* event);
    // Enter in the search box: when it holds a scanned label, shows that job
    // (or tells which year it belongs to, or that it is unknown) and answers true.
    bool openScanned();
    void showFault();
    bool selectedJob(Job* job) const;
    void handOver(const Job& job);
    void restoreCursor();
    int runJobDialog(QDialog& dialog);
    // Runs a read the step needs; a database failure is shown and reported as false.
    bool readFor(const std::function<void()>& read);
    bool readPaidSum(const Job& job);

    void newJob();
    void editJob();
    void repairJob();
    void returnJob();
    void contactCustomer();
    void deliverJob();
    void takePayments();
    void printReceipt();
    void printIntakeTicket();
    // The labels of every selected row, or of the current one.
    void printLabels();
    void filterByAccount();
    void deleteJob();

    AppContext& m_ctx;
    JobListModel* m_model;
    QLineEdit* m_search;
    QTableView* m_grid;
    QPlainTextEdit* m_fault;
    QMenu* m_menu;
    // The function keys and what they do, under the grid.
    QLabel* m_keys;
    // Each function key's menu entry and the button whose rights it follows.
    QVector<QPair<QAction*, QToolButton*>> m_keyed;
    JobSearchIndex m_index;
    // Reads the rest of the year's jobs into the index between events.
    QTimer* m_reader;
    bool m_listingAll = false;
    // The search the list shows (none: every job), to list again when another counter changes jobs.
    QString m_shownText;
    JobSearch m_shownKind = JobSearch::Live;
    // Gathers the notices of a burst of changes into one new listing.
    QTimer* m_notices;
};
