/*
 * Builds the shop settings dialog and moves values between its fields and a SettingsEditor, which
 * does the reading, storing and modem work. The constructor only lays out widgets; each showing
 * applies the user's rights and then refills the lists and fields through load() and loadLabels().
 * Saving and the modem test both take the shop fields from typed(), so they act on what is on the
 * screen. List entries may carry a stored value as data beside the caption shown, and reading must
 * use the same one of the two that filling relied on.
 */
#include "admin/ui/formsettings.h"

#include "app/appcontext.h"
#include "app/input/buttonrow.h"
#include "app/input/enterorder.h"
#include "app/input/fields.h"
#include "app/rights.h"
#include "core/bidi.h"
#include "jobs/receipt/devicelabel.h"
#include "sms/serialports.h"
#include "sms/statusreply.h"

#include <QCheckBox>

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPrinterInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Creates a field with its object name and a common minimum width, so the constructor can do this
// inside its initializer list.
template <class Field> Field* named(QWidget* parent, const char* objectName)
{
    auto* field = new Field(parent);
    field->setObjectName(QLatin1String(objectName));
    field->setMinimumWidth(260);
    return field;
}

// Shows the entry that stands for `value` (its data, or else its text)
// whether or not the list offers it, so a stored value the list does not know
// is kept as it is; an empty value shows nothing.
void showChoice(PickList* list, const QString& value)
{
    // Index -1 reads back as an empty string from both the data and the text, so an empty value
    // stays empty when saved.
    if (value.isEmpty()) {
        list->setCurrentIndex(-1);
        return;
    }
    // Data is tried first because ports and printers carry their stored name there. Speeds have no
    // data and are found by text: "9600" gives -1 here and then index 11 in the list of speeds().
    int at = list->findData(value);
    if (at < 0)
        at = list->findText(value);
    if (at < 0) {
        // The value becomes both caption and data, so typed() gets it back whether it reads the
        // text or the data. A stored port "COM7" that is not in the list is thus added, shown and
        // saved again as "COM7".
        list->addItem(value, value);
        at = list->count() - 1;
    }
    list->setCurrentIndex(at);
}

// The label printer entry that stands for none chosen.
const QString kDefaultPrinter = QStringLiteral("چاپگر پیش‌فرض");

// What the answers say, so the shop knows before it turns them on.
QString answerSamples()
{
    QStringList lines{
        QStringLiteral("پاسخ ها (فقط به شماره تلفن کار یا موبایل مشتری ثابت، حداکثر ۵ در ساعت):")};
    // The lines are produced by statusreply::stateLine() rather than written out here, so a change
    // to its wording shows up in the dialog too. The second and fourth samples share a date and
    // differ in state and amount; the last adds a second date to the settled one.
    const QList<statusreply::JobStanding> samples = {
        {"152", "نامشخص", "", "", 0},
        {"152", "بدهکار", "1403/08/20", "", 1250000},
        {"152", "تسویه شده", "1403/08/20", "", 0},
        {"152", "غیرقابل تعمیر", "", "", 0},
        {"152", "تسویه شده", "1403/08/20", "1403/08/21", 0},
    };
    for (const statusreply::JobStanding& job : samples)
        lines << QStringLiteral("• ") + statusreply::stateLine(job);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// The window flags leave a title bar without the usual close button. The fields are created in the
// initializer list with the dialog as parent, which therefore owns and deletes them.
FormSettings::FormSettings(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ctx(ctx), m_editor(ctx),
      m_company(named<PersianEdit>(this, "Edit2")), m_modemNumber(named<DigitEdit>(this, "Edit1")),
      m_port(named<PickList>(this, "ComboBox1")), m_speed(named<PickList>(this, "ComboBox2")),
      m_card(named<DigitEdit>(this, "Edit3")), m_cardHolder(named<PersianEdit>(this, "Edit4")),
      m_message(named<PersianEdit>(this, "Edit5")), m_address(named<PersianEdit>(this, "Edit6")),
      m_answer(new QCheckBox(QStringLiteral("پاسخ به مشتریانی که کد کار را پیامک می کنند"), this)),
      m_labelSize(named<PickList>(this, "ComboBox3")), m_labelPrinter(named<PickList>(this, "ComboBox4")),
      m_labelAfterIntake(new QCheckBox(QStringLiteral("چاپ برچسب دستگاه پس از پذیرش، بدون پرسش"), this)),
      m_persianDigits(new QCheckBox(QStringLiteral("ارقام فارسی"), this)),
      m_save(buttonrow::button(this, "SpeedButton5", QStringLiteral("ذخیره")))
{
    setObjectName(QStringLiteral("FormSettings"));
    setWindowTitle(QStringLiteral("تنظیمات"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    m_modemNumber->setMaxLength(11);
    m_card->setMaxLength(16);

    auto* fields = new QFormLayout;
    const QList<QPair<QString, QWidget*>> rows = {{QStringLiteral("نام تعمیرگاه:"), m_company},
                                                  {QStringLiteral("شماره موبایل مودم:"), m_modemNumber},
                                                  {QStringLiteral("پورت:"), m_port},
                                                  {QStringLiteral("سرعت:"), m_speed},
                                                  {QStringLiteral("شماره کارت:"), m_card},
                                                  {QStringLiteral("نام صاحب کارت:"), m_cardHolder},
                                                  {QStringLiteral("پیام فاکتور:"), m_message},
                                                  {QStringLiteral("آدرس:"), m_address}};
    for (const auto& [caption, field] : rows) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        fields->addRow(label, field);
    }

    auto* cancel = buttonrow::button(this, "SpeedButton6", QStringLiteral("انصراف"));
    connect(m_save, &QPushButton::clicked, this, &FormSettings::save);
    auto* testModem = new QPushButton(QStringLiteral("آزمایش مودم"), this);
    testModem->setObjectName(QStringLiteral("SpeedButton7"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then start
    // a modem test.
    testModem->setAutoDefault(false);
    // The test uses the values now in the fields, so a port can be tried before it is saved.
    connect(testModem, &QPushButton::clicked, this, [this] { m_editor.testModem(typed()); });
    fields->addRow(QString(), testModem);
    m_answer->setObjectName(QStringLiteral("CheckBox1"));
    fields->addRow(QString(), m_answer);
    auto* samples = new QLabel(answerSamples(), this);
    samples->setObjectName(QStringLiteral("Label1"));
    fields->addRow(QString(), samples);
    // Beside the shop's fields rather than below them: the dialog must fit a 720-line screen.
    auto* labels = new QGroupBox(QStringLiteral("برچسب دستگاه"), this);
    auto* labelFields = new QFormLayout(labels);
    // Narrows the 260 set by named(), since these two lists stand in the side column.
    for (QComboBox* list : {static_cast<QComboBox*>(m_labelSize), static_cast<QComboBox*>(m_labelPrinter)})
        list->setMinimumWidth(180);
    labelFields->addRow(QStringLiteral("اندازه:"), m_labelSize);
    labelFields->addRow(QStringLiteral("چاپگر:"), m_labelPrinter);
    m_labelAfterIntake->setObjectName(QStringLiteral("CheckBox2"));
    labelFields->addRow(m_labelAfterIntake);
    m_persianDigits->setObjectName(QStringLiteral("CheckBox3"));
    auto* sideColumn = new QVBoxLayout;
    sideColumn->addWidget(labels);
    sideColumn->addWidget(m_persianDigits);
    sideColumn->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(fields);
    columns->addLayout(sideColumn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttonrow::saveCancel(this, m_save, cancel));
    // The dialog keeps to the layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The eight shop fields in the order of the form, then the save button. The label lists and
    // the check boxes are not in this sequence, so a new shop field has to be added both here and
    // in the rows above.
    new EnterOrder({m_company, m_modemNumber, m_port, m_speed, m_card, m_cardHolder, m_message, m_address},
                   m_save, this);
}

QStringList FormSettings::speeds()
{
    return {"75",     "110",    "134",    "150",    "300",    "600",   "1200",  "1800",
            "2400",   "4800",   "7200",   "9600",   "14400",  "19200", "38400", "57600",
            "115200", "128000", "230400", "256000", "460800", "921600"};
}

// Loading at each showing replaces edits left over from an earlier showing that was cancelled.
void FormSettings::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    applyRights(this, m_ctx.state.Rights);
    load();
    m_company->setFocus();
}

void FormSettings::load()
{
    // The lists are laid anew at each showing, so a value shown only because
    // it was stored does not stay behind, and a modem plugged in since appears.
    m_port->clear();
    // The caption is prepared for display in a right-to-left window; the plain name goes in as
    // data, and that is what gets saved.
    for (const serialports::Choice& port : serialports::choices())
        m_port->addItem(bidi::leftToRight(port.caption), port.name);
    // A shop without a modem picks the empty entry: texts then wait in the outbox.
    m_port->addItem(QString(), QString());
    m_speed->clear();
    m_speed->addItems(speeds());
    // The lists must be filled before this point, because showChoice() searches them and would
    // otherwise append every stored value as unknown.
    const ShopSettings row = m_editor.load();
    m_company->setText(row.company);
    m_modemNumber->setText(row.phonemodem);
    showChoice(m_port, row.port);
    showChoice(m_speed, row.speed);
    m_card->setText(row.card);
    m_cardHolder->setText(row.cardname);
    m_message->setText(row.msg);
    m_address->setText(row.address);
    m_answer->setChecked(m_editor.answering());
    m_persianDigits->setChecked(m_editor.digits() == DigitSystem::Persian);
    loadLabels();
}

void FormSettings::loadLabels()
{
    m_labelSize->clear();
    for (const receipt::LabelChoice& choice : receipt::labelChoices())
        m_labelSize->addItem(choice.caption, choice.stored);
    m_labelPrinter->clear();
    m_labelPrinter->addItem(kDefaultPrinter, QString());
    for (const QString& printer : QPrinterInfo::availablePrinterNames())
        m_labelPrinter->addItem(bidi::leftToRight(printer), printer);
    // Read after both lists are filled, since the choices below are looked up in them.
    const LabelSettings labels = m_editor.labels();
    // A size that is not offered gives -1, which qMax turns into 0, the first entry. Unlike a
    // printer, an unknown size is therefore not kept at the next save.
    m_labelSize->setCurrentIndex(qMax(0, m_labelSize->findData(labels.size)));
    // No stored printer means the default entry at index 0. showChoice() would select nothing for
    // an empty value, so this case is handled apart.
    if (labels.printer.isEmpty())
        m_labelPrinter->setCurrentIndex(0);
    else
        showChoice(m_labelPrinter, labels.printer);
    m_labelAfterIntake->setChecked(labels.afterIntake);
}

// The values are positional and must follow the order of the members of ShopSettings. The port is
// read from its data, as its caption may hold direction marks, while the speed is read from its
// text because its entries have no data.
ShopSettings FormSettings::typed() const
{
    return ShopSettings{m_company->text(),      m_modemNumber->text(), m_port->currentData().toString(),
                        m_speed->currentText(), m_card->text(),        m_cardHolder->text(),
                        m_message->text(),      m_address->text()};
}

void FormSettings::save()
{
    const LabelSettings labels{m_labelSize->currentData().toString(), m_labelPrinter->currentData().toString(),
                               m_labelAfterIntake->isChecked()};
    const DigitSystem digits = m_persianDigits->isChecked() ? DigitSystem::Persian : DigitSystem::Latin;
    // The dialog closes only after a successful save; on failure it stays open with the entries
    // intact.
    if (m_editor.save(typed(), m_answer->isChecked(), labels, digits))
        accept();
}
