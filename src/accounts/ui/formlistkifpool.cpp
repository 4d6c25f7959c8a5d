/*
 * Offers three list filters as radio buttons and stores the number of the chosen one. The caller's
 * `checked` follows each click at once, while AccountListFilter changes only in apply(), which
 * then accepts the dialog. Leaving by another way therefore keeps the list's filter.
 */
#include "accounts/ui/formlistkifpool.h"

#include "accounts/ui/screenparts.h"
#include "app/appcontext.h"
#include "app/input/buttonrow.h"

#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace accountsui;

Formlist_kifpool::Formlist_kifpool(AppContext& ctx, int& checked, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_checked(checked)
{
    frame(*this, "Formlist_kifpool", QString(), TitleButtons::None);
    const QStringList captions = {QStringLiteral("لیست تمام مشتریان"),
                                  QStringLiteral("مشتریانی که موجودی دارند"),
                                  QStringLiteral("مشتریانی که موجودی ندارند")};
    auto* layout = new QVBoxLayout(this);
    // Filters count from 1 and captions from 0: filter 2 takes captions.at(1) and is named
    // RadioButton2, the name radio() looks up.
    for (int filter = 1; filter <= 3; ++filter) {
        auto* button = new QRadioButton(captions.at(filter - 1), this);
        button->setObjectName(QStringLiteral("RadioButton%1").arg(filter));
        // Done before the connection below, so restoring the choice does not run the handler.
        button->setChecked(filter == m_checked);
        // toggled also fires for the button being switched off; only the one going on may store
        // its number.
        connect(button, &QRadioButton::toggled, this, [this, filter](bool on) {
            if (on)
                m_checked = filter;
        });
        layout->addWidget(button);
    }
    QToolButton* applyButton = speedButton(this, "SpeedButton5", QStringLiteral("تایید"));
    QToolButton* cancel = speedButton(this, "SpeedButton6", QStringLiteral("انصراف"));
    layout->addLayout(buttonrow::saveCancel(this, applyButton, cancel));
    setFixedSize(300, 170);

    connect(applyButton, &QToolButton::clicked, this, &Formlist_kifpool::apply);
}

QRadioButton* Formlist_kifpool::radio(int filter) const
{
    return findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(filter));
}

void Formlist_kifpool::apply()
{
    m_ctx.state.AccountListFilter = m_checked;
    accept();
}
