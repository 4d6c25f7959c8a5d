#pragma once

#include "admin/backup/backupservice.h"
#include "admin/backup/drives.h"

#include <QDialog>
#include <functional>

struct AppContext;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

// The last step of leaving the program for a user with the backup or restore
// right: backs both database files up to a chosen drive or restores them from
// it. Opening it closes the databases; the program ends when it closes.
class Formbkf : public QDialog
{
    Q_OBJECT
public:
    explicit Formbkf(AppContext& ctx, QWidget* parent = nullptr);

    // Asks the user for a folder of their own; empty when they give none.
    using FolderPicker = std::function<QString()>;

    // The drives offered, followed by the choice of another folder; the home
    // folder and the writable volumes unless a test sets others.
    void setDrives(const QVector<Drive>& drives);
    void setFolderPicker(FolderPicker picker) { m_pickFolder = std::move(picker); }
    // Where the free space of a drive is read (tests set a smaller one).
    void setFreeSpace(BackupService::FreeSpace freeSpace) { m_freeSpace = std::move(freeSpace); }

public Q_SLOTS:
    // "تایید": runs the chosen operation.
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormActivate();
    void DriveComboBox1Change();
    void DriveComboBox1Activated(int index);
    void fillGenerations();
    void runBackup(BackupService& service, const QString& driveRoot);
    void runRestore(BackupService& service, const QString& driveRoot);
    void showProgress(qint64 value, qint64 maximum);
    bool keyPressed(QObject* watched, int key);

    AppContext& m_ctx;
    BackupService::FreeSpace m_freeSpace;
    FolderPicker m_pickFolder;
    QRadioButton* m_backupOption;
    QRadioButton* m_restoreOption;
    QComboBox* m_drives;
    QLabel* m_fileName;
    QComboBox* m_generations;
    QProgressBar* m_gauge;
    QPushButton* m_confirm;
    QPushButton* m_cancel;
};
