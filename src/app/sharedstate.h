#pragma once

#include "core/digits.h"

#include <QString>
#include <QStringList>
#include <array>

// The variables through which the screens hand each other the login context,
// the row being worked on and the mode of a dialog. One instance lives for the
// whole run and is handed to every screen; nothing here is ever saved.
struct SharedState
{
    // Login context.
    QString ProgramVersion;
    QString FiscalYear;
    QString TodaySolarDate;
    QString CurrentUserName;
    QString CurrentUserType;
    bool CanBackup = false;
    bool CanRestore = false;
    QString YearDbPath;
    QString CommonDbPath;
    // New year files are built from the schema, so no template file exists; the
    // variable stays empty and is kept for the screens that show the paths.
    QString TemplateDbPath;
    QString ShopName;
    QString ShopMessage;
    QString ShopAddress;
    QString CardNumber;
    QString CardHolder;
    // The digits every screen and paper shows its numbers in (the settings' "ارقام فارسی").
    DigitSystem Digits = DigitSystem::Latin;

    // The twenty rights of the logged-in user; Rights[0] is right 1.
    std::array<bool, 20> Rights{};

    // The row being worked on.
    QString SelectedId;
    int SavedRecNo = 0;
    QString SelectedJobCode;
    QString SelectedPhone;
    QString SelectedAccountName;
    QString SelectedAccountId;
    // The jobs whose device labels print: the register's selected rows, or the job just received.
    QStringList SelectedJobIds;
    qint64 JobPrice = 0;
    qint64 JobPaidSum = 0;
    qint64 AccountWallet = 0;
    QString AccountWalletText;
    QString WalletAmountText;
    // What the wallet transfer dialog chose to credit when the return is saved; 0 for nothing.
    qint64 WalletTransferSum = 0;
    QString SelectedGroupId;
    QString EditedAccountName;
    QString EditedGroupName;
    QString EditedItemName;

    // Modes and filters.
    int EditMode = 0;
    int ItemEditMode = 0;
    int PaymentKind = 0;
    int InvoiceType = 0;
    QString ReportFromKey;
    QString ReportToKey;
    int AccountListFilter = 1;
    // Name chosen in the account customer picker; empty when it was closed without a choice.
    QString PickedAccountName;

    bool hasRight(int right) const { return right >= 1 && right <= 20 && Rights[size_t(right - 1)]; }
};
