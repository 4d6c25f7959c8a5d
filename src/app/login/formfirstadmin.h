#pragma once

#include <QDialog>

struct AppContext;
class LatinEdit;
class QPushButton;

// Asks for the shop's first administrator while no user exists.
class FormFirstAdmin final : public QDialog
{
    Q_OBJECT
public:
    explicit FormFirstAdmin(AppContext& ctx, QWidget* parent = nullptr);

public Q_SLOTS:
    void BitBtn1Click();

private:
    AppContext& m_ctx;
    LatinEdit* Edit1 = nullptr;
    LatinEdit* Edit2 = nullptr;
    LatinEdit* Edit3 = nullptr;
    QPushButton* BitBtn1 = nullptr;
};

// Shows the dialog when no user exists yet; false when none was created (the program cannot go on).
bool ensureFirstAdmin(AppContext& ctx);
