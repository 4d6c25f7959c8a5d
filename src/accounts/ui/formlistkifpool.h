#pragma once

#include <QDialog>

class QRadioButton;
struct AppContext;

// Chooses which account customers the list shows (AccountListFilter). The
// radio buttons remember the last choice for the run in `checked`, applied
// or not.
class Formlist_kifpool : public QDialog
{
    Q_OBJECT
public:
    Formlist_kifpool(AppContext& ctx, int& checked, QWidget* parent);

    void apply();
    QRadioButton* radio(int filter) const;

private:
    AppContext& m_ctx;
    int& m_checked;
};
