#include "app/login/formfirstadmin.h"

#include "app/appcontext.h"
#include "app/input/buttonrow.h"
#include "app/input/enterorder.h"
#include "app/input/fields.h"
#include "app/input/passwordmask.h"
#include "app/login/firstadmin.h"
#include "app/messages.h"
#include "app/screenfailure.h"
#include "data/database.h"
#include "data/sql.h"

#include <QDebug>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

FormFirstAdmin::FormFirstAdmin(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FormFirstAdmin"));
    setWindowTitle(QStringLiteral("تعریف مدیر نرم افزار"));
    setLayoutDirection(Qt::RightToLeft);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* intro = new QLabel(QStringLiteral("هنوز هیچ کاربری تعریف نشده است.\n"
                                            "لطفا نام کاربر و کلمه عبور مدیر نرم افزار را وارد نمایید."),
                             this);
    intro->setObjectName(QStringLiteral("Label4"));
    Edit1 = new LatinEdit(this);
    Edit2 = new LatinEdit(this);
    Edit3 = new LatinEdit(this);
    maskPassword(Edit2, QLatin1Char('#'));
    maskPassword(Edit3, QLatin1Char('#'));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit3->setObjectName(QStringLiteral("Edit3"));
    BitBtn1 = buttonrow::button(this, "BitBtn1", QStringLiteral("ذخیره"),
                                style()->standardIcon(QStyle::SP_DialogSaveButton));
    auto* BitBtn2 = buttonrow::button(this, "BitBtn2", QStringLiteral("انصراف"),
                                      style()->standardIcon(QStyle::SP_DialogCancelButton));

    auto* fields = new QFormLayout;
    fields->setLabelAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    fields->addRow(QStringLiteral("نام کاربر:"), Edit1);
    fields->addRow(QStringLiteral("کلمه عبور:"), Edit2);
    fields->addRow(QStringLiteral("تکرار کلمه عبور:"), Edit3);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(14);
    layout->addWidget(intro);
    layout->addLayout(fields);
    layout->addLayout(buttonrow::saveCancel(this, BitBtn1, BitBtn2, buttonrow::Placement::Centre));
    Edit1->setMinimumWidth(220);

    new EnterOrder({Edit1, Edit2, Edit3}, BitBtn1, this);
    connect(BitBtn1, &QPushButton::clicked, this, &FormFirstAdmin::BitBtn1Click);
}

void FormFirstAdmin::BitBtn1Click()
{
    using Field = firstadmin::Problem::Field;
    const firstadmin::Problem problem = firstadmin::problem(Edit1->text(), Edit2->text(), Edit3->text());
    if (!problem.message.isEmpty()) {
        m_ctx.messages.show(problem.message);
        retype(problem.field == Field::UserName ? Edit1 : problem.field == Field::Password ? Edit2 : Edit3);
        return;
    }
    try {
        firstadmin::create(m_ctx.db.handle(), Edit1->text(), Edit2->text());
    } catch (const DbError& e) {
        reportFailure(m_ctx.messages, QStringLiteral("ذخیره کاربر با خطا روبرو شد"), e);
        return;
    }
    accept();
}

bool ensureFirstAdmin(AppContext& ctx)
{
    if (!firstadmin::needed(ctx.db.handle()))
        return true;
    FormFirstAdmin dialog(ctx);
    return dialog.exec() == QDialog::Accepted;
}
