#include "app/login/formlogin.h"

#include "app/appcontext.h"
#include "app/gsm.h"
#include "app/input/buttonrow.h"
#include "app/input/enterorder.h"
#include "app/input/fields.h"
#include "app/input/passwordmask.h"
#include "app/login/dataplace.h"
#include "app/menu/mainmenu.h"
#include "app/programversion.h"
#include "core/clock.h"
#include "core/digits.h"
#include "core/solardate.h"
#include "data/database.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The title bar's icon and its three buttons, beside the title.
constexpr int kTitleBarButtons = 120;

// The year field. The year names a file, so it shows Latin digits under every
// desktop locale and reads Persian and Arabic-Indic digits, typed or pasted, as 0-9.
class YearSpinBox final : public QSpinBox
{
public:
    explicit YearSpinBox(QWidget* parent) : QSpinBox(parent) { setLocale(QLocale::c()); }

protected:
    QValidator::State validate(QString& input, int& pos) const override
    {
        input = latinDigits(input);
        return QSpinBox::validate(input, pos);
    }
};

} // namespace

FormLogin::FormLogin(AppContext& ctx, const QString& dataRoot, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_ctx(ctx), m_service(ctx, dataRoot), m_endProgram([](int code) { QCoreApplication::exit(code); })
{
    m_ctx.state.ProgramVersion = QLatin1String(program::kVersion);
    build();
    m_menu = std::make_unique<MainMenu>(ctx, *this);
}

FormLogin::~FormLogin() = default;

void FormLogin::build()
{
    setObjectName(QStringLiteral("FormLogin"));
    setWindowTitle(QStringLiteral("نرم افزار مدیریت تعمیرات نسخه برنامه : ") + m_ctx.state.ProgramVersion);
    setLayoutDirection(Qt::RightToLeft);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto* Label3 = new QLabel(QStringLiteral("سال:"), this);
    SpinEdit1 = new YearSpinBox(this);
    SpinEdit1->setRange(1000, 9999);
    SpinEdit1->setSingleStep(1);
    auto* Label1 = new QLabel(QStringLiteral("نام کاربر:"), this);
    Edit1 = new LatinEdit(this);
    auto* Label2 = new QLabel(QStringLiteral("کلمه عبور:"), this);
    Edit2 = new LatinEdit(this);
    maskPassword(Edit2, QLatin1Char('#'));
    BitBtn1 = buttonrow::button(this, "BitBtn1", QStringLiteral("ورود"),
                                style()->standardIcon(QStyle::SP_DialogApplyButton));
    BitBtn2 = buttonrow::button(this, "BitBtn2", QStringLiteral("خروج"),
                                style()->standardIcon(QStyle::SP_DialogCloseButton));
    // Which data a counter works on: a server's name tells two shops' servers apart.
    auto* LabelData = new QLabel(dataPlaceText(m_ctx.db, m_service.dataRoot()), this);
    LabelData->setObjectName(QStringLiteral("LabelData"));
    LabelData->setAlignment(Qt::AlignCenter);
    LabelData->setStyleSheet(QStringLiteral("color: #555555;"));
    for (auto [widget, name] : {std::pair<QWidget*, const char*>{Label3, "Label3"},
                                {SpinEdit1, "SpinEdit1"},
                                {Label1, "Label1"},
                                {Edit1, "Edit1"},
                                {Label2, "Label2"},
                                {Edit2, "Edit2"}})
        widget->setObjectName(QLatin1String(name));

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(12);
    fields->setVerticalSpacing(10);
    fields->addWidget(Label3, 0, 0);
    fields->addWidget(SpinEdit1, 0, 1);
    fields->addWidget(Label1, 1, 0);
    fields->addWidget(Edit1, 1, 1);
    fields->addWidget(Label2, 2, 0);
    fields->addWidget(Edit2, 2, 1);
    fields->setColumnMinimumWidth(1, 200);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(16);
    layout->addLayout(fields);
    layout->addLayout(buttonrow::row({BitBtn1, BitBtn2}, buttonrow::Placement::Centre));
    layout->addWidget(LabelData);
    // Wide enough for the window manager to show the whole title, version and all, in bold.
    QFont titleFont = font();
    titleFont.setBold(true);
    const int titled = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + kTitleBarButtons;
    setFixedSize(sizeHint().expandedTo(QSize(std::max(380, titled), 0)));

    new EnterOrder({SpinEdit1, Edit1, Edit2}, BitBtn1, this);
    connect(BitBtn1, &QPushButton::clicked, this, &FormLogin::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QWidget::close);
}

void FormLogin::setEndProgram(std::function<void(int)> endProgram)
{
    m_endProgram = std::move(endProgram);
}

void FormLogin::showEvent(QShowEvent* event)
{
    // Each time the login comes up it proposes the current solar year.
    SpinEdit1->setValue(solar::text(m_ctx.clock.today()).left(4).toInt());
    SpinEdit1->setFocus();
    SpinEdit1->selectAll();
    if (const QScreen* shown = screen())
        move(shown->availableGeometry().center() - rect().center());
    QWidget::showEvent(event);
}

void FormLogin::BitBtn1Click()
{
    const LoginService::Outcome outcome =
        m_service.logIn(SpinEdit1->cleanText(), Edit1->text(), Edit2->text());
    switch (outcome.result) {
    case LoginService::Result::Refused:
        // The refused name is selected, so that the next keys replace it.
        if (auto* line = findChild<QLineEdit*>(outcome.focus))
            retype(line);
        else if (auto* field = findChild<QWidget*>(outcome.focus))
            field->setFocus();
        return;
    case LoginService::Result::FilesFailed:
        m_exitCode = 1;
        close();
        return;
    case LoginService::Result::LoggedIn:
        m_menu->show();
        hide();
        return;
    }
}

void FormLogin::logInAgain()
{
    m_menu->hide();
    Edit1->clear();
    Edit2->clear();
    m_ctx.db.close();
    show();
    raise();
    activateWindow();
}

void FormLogin::quit()
{
    close();
}

void FormLogin::closeEvent(QCloseEvent* event)
{
    m_menu->hide();
    m_ctx.gsm.close_gsm();
    m_ctx.db.close();
    event->accept();
    m_endProgram(m_exitCode);
}
