#include "app/users/userdialog.h"

#include "app/appcontext.h"
#include "app/input/buttonrow.h"
#include "app/input/enterorder.h"
#include "app/input/fields.h"
#include "app/input/passwordmask.h"
#include "app/menu/menuresources.h"
#include "app/menu/picturebutton.h"
#include "app/messages.h"
#include "app/rights.h"
#include "app/screenfailure.h"
#include "app/users/userssteps.h"
#include "core/sentences.h"
#include "data/sql.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char* const kRightLabels[20] = {
    "مدیریت تعمیرات(جدید)",
    "مدیریت تعمیرات (اصلاح)",
    "مدیریت تعمیرات (حذف)",
    "مدیریت تعمیرات(تعمیر)",
    "مدیریت تعمیرات(عدم تعمیر)",
    "مدیریت تعمیرات(تماس)",
    "مدیریت تعمیرات(تحویل)",
    "مدیریت تعمیرات (پرداخت)",
    "مدیریت تعمیرات(فاکتور)",
    "گزارش کارکرد",
    "گزارش بدهکاران",
    "نمودار",
    "مشتری(جدید)",
    "مشتری(اصلاح)",
    "مشتری(حذف)",
    "مشتری(کیف پول)",
    "تنظیمات",
    "پشتیبانگیری",
    "بازیابی",
    "مدیریت تعمیرات(فیلتر)",
};

// The register's rights (1 to 9 and the filter, 20) come first, as the Enter order walks them.
const int kRightOrder[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 20, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};

} // namespace

UserDialog::UserDialog(AppContext& ctx, UsersService::EditMode mode, qint64 editedId, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_mode(mode), m_editedId(editedId)
{
    loadMenuPictures();
    setObjectName(QStringLiteral("FormAEUser"));
    setWindowTitle(mode == UsersService::EditMode::Add ? QStringLiteral("کاربر جدید")
                                                       : QStringLiteral("ویرایش کاربر"));
    setLayoutDirection(Qt::RightToLeft);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    buildFields();
}

void UserDialog::buildFields()
{
    m_name = new LatinEdit(this);
    m_name->setObjectName(QStringLiteral("Edit1"));
    m_password = new LatinEdit(this);
    m_password->setObjectName(QStringLiteral("Edit2"));
    maskPassword(m_password, QLatin1Char('*'));
    m_type = new PickList(this);
    m_type->setObjectName(QStringLiteral("ComboBox1"));
    for (const QString& type : storedUserTypes())
        m_type->addItem(userTypeCaption(type), type);
    m_descr = new PersianEdit(this);
    m_descr->setObjectName(QStringLiteral("Edit3"));

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("نام کاربر:"), m_name);
    fields->addRow(QStringLiteral("کلمه عبور:"), m_password);
    fields->addRow(QStringLiteral("نوع کاربر:"), m_type);
    fields->addRow(QStringLiteral("توضیحات:"), m_descr);

    auto* group = new QGroupBox(QStringLiteral("سطح دسترسی"), this);
    auto* grid = new QGridLayout(group);
    m_rights.resize(20);
    for (int i = 0; i < 20; ++i) {
        const int right = kRightOrder[i];
        auto* box = new QCheckBox(QString::fromUtf8(kRightLabels[right - 1]), group);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(right));
        m_rights[right - 1] = box;
        grid->addWidget(box, i % 10, i / 10);
    }

    m_save = pictureButton(QStringLiteral("SpeedButton1"), QStringLiteral("ذخیره"),
                           QStringLiteral(":/menu/icons/save.svg"), QSize(24, 24), this);
    auto* cancel = pictureButton(QStringLiteral("SpeedButton2"), QStringLiteral("انصراف"),
                                 QStringLiteral(":/menu/icons/cancel.svg"), QSize(24, 24), this);
    m_save->setMinimumWidth(110);
    cancel->setMinimumWidth(110);

    auto* page = new QVBoxLayout(this);
    page->addLayout(fields);
    page->addWidget(group);
    page->addLayout(buttonrow::saveCancel(this, m_save, cancel));

    QVector<QWidget*> order{m_name, m_password, m_type, m_descr};
    for (int right : kRightOrder)
        order.append(m_rights[right - 1]);
    new EnterOrder(order, m_save, this);
    connect(m_save, &QToolButton::clicked, this, &UserDialog::save);
}

void UserDialog::showEvent(QShowEvent* event)
{
    fill();
    applyRights(this, m_ctx.state.Rights);
    QDialog::showEvent(event);
    m_name->setFocus();
}

void UserDialog::fill()
{
    const bool restricted = usersService(m_ctx).isRestricted();
    m_descr->setEnabled(!restricted);
    for (QCheckBox* box : m_rights)
        box->setEnabled(!restricted);
    m_password->clear();
    if (m_mode == UsersService::EditMode::Add) {
        m_name->clear();
        m_descr->clear();
        m_type->setCurrentIndex(0);
        m_type->setEnabled(true);
        m_name->setReadOnly(false);
        for (QCheckBox* box : m_rights)
            box->setChecked(false);
        return;
    }
    const std::optional<UserRecord> stored = usersService(m_ctx).load(m_editedId);
    const UserRecord shown = stored.value_or(UserRecord{});
    m_name->setText(shown.usern);
    m_descr->setText(shown.descr);
    m_type->setCurrentIndex(m_type->findData(shown.userType));
    for (int i = 0; i < 20; ++i)
        m_rights[i]->setChecked(shown.rights[size_t(i)]);
    m_name->setReadOnly(true);
    m_type->setEnabled(false);
}

UserRecord UserDialog::record() const
{
    UserRecord typed;
    typed.usern = m_name->text();
    typed.password = m_password->text();
    typed.userType = m_type->currentData().toString();
    typed.descr = m_descr->text();
    for (int i = 0; i < 20; ++i)
        typed.rights[size_t(i)] = m_rights[i]->isChecked();
    return typed;
}

void UserDialog::save()
{
    bool saved = false;
    if (guarded(m_ctx.messages, sentences::kSaveFailed,
                [&] { saved = saveUser(m_ctx, m_mode, m_editedId, record()); }) &&
        saved)
        accept();
}
