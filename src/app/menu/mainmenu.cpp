/*
 * Builds the four menu strips once and keeps one of them current. An entry either switches to
 * another strip, opens a dialog directly, or asks ctx.screens for a screen by name. Everything
 * opened takes the current strip as its parent, so current has to follow each switch. MainMenu
 * itself only shows, hides and names the current strip, and runs the timer for the update check
 * between show and hide.
 */
#include "app/menu/mainmenu.h"

#include "app/appcontext.h"
#include "app/menu/aboutscreen.h"
#include "app/menu/exitdialog.h"
#include "app/menu/menustrip.h"
#include "app/screens.h"
#include "app/users/userslist.h"
#include "sms/ui/smssign.h"

#include <QTimer>

namespace {

// The name completes a resource path: "repairs" gives ":/menu/icons/repairs.svg".
QString icon(const char* name)
{
    return QStringLiteral(":/menu/icons/%1.svg").arg(QLatin1String(name));
}

} // namespace

struct MainMenu::Strips
{
    Strips(AppContext& ctx, Session& session);

    void switchTo(MenuStrip* strip);
    // Opens a screen of another subsystem modally over the current strip;
    // a screen no subsystem offers leaves the entry without effect.
    std::function<void()> opener(const char* screen);
    void buildMain();
    void buildReports();
    void buildOther();
    void buildFactor();

    AppContext& ctx;
    Session& session;
    MenuStrip main;
    MenuStrip reports;
    MenuStrip other;
    MenuStrip factor;
    // Never null: it starts at the main strip and is only ever set to one of the four strips
    // above.
    MenuStrip* current = &main;
    // Declared after the strips so that it is destroyed before them. Its QObject parent is main,
    // and a parent destroyed first would try to delete this member.
    QTimer updateTimer;
};

// The strips are built here with their entries but stay hidden until MainMenu::show. The
// connections made here use the members through this, so a Strips object has to stay where it was
// created.
MainMenu::Strips::Strips(AppContext& ctx, Session& session)
    : ctx(ctx), session(session), main(QStringLiteral("FormMain"), ctx.state),
      reports(QStringLiteral("FormMain_nemodar"), ctx.state),
      other(QStringLiteral("FormMain_Other"), ctx.state), factor(QStringLiteral("FormMain_Factor"), ctx.state)
{
    updateTimer.setObjectName(QStringLiteral("Timer1"));
    updateTimer.setParent(&main);
    // Fires once, 3 seconds after MainMenu::show starts it, so the update check does not hold up
    // the first sight of the menu.
    updateTimer.setSingleShot(true);
    updateTimer.setInterval(3000);
    QObject::connect(&updateTimer, &QTimer::timeout, &main, opener("UpdateCheck"));
    buildMain();
    buildReports();
    buildOther();
    buildFactor();
    // Closing a strip's window leaves the program as the exit dialog's leave button does.
    for (MenuStrip* strip : {&main, &reports, &other, &factor})
        QObject::connect(strip, &MenuStrip::closeRequested, strip,
                         [this] { leaveProgram(this->ctx, this->session, current); });
}

void MainMenu::Strips::switchTo(MenuStrip* strip)
{
    current->hide();
    // Set before the new strip is shown, so whatever its showing sets off already finds the right
    // current.
    current = strip;
    current->show();
    current->activateWindow();
}

std::function<void()> MainMenu::Strips::opener(const char* screen)
{
    const QString name = QLatin1String(screen);
    // The name is copied into the function, but current is read when the entry is pressed, so the
    // screen opens over the strip visible at that moment and not the one visible when the entry
    // was built.
    return [this, name] { ctx.screens.open(name, ctx, current); };
}

// The order of the addEntry calls is the order on the strip and of the function keys: repairs, the
// first, gets F1 and exit, the eighth, F8. An entry put in between moves the keys of those after
// it.
void MainMenu::Strips::buildMain()
{
    main.addEntry(QStringLiteral("Image4"), QStringLiteral("تعمیرات"), icon("repairs"),
                  QStringLiteral("Label1"), QStringLiteral("مدیریت تعمیرات"), opener("FormTamirat"));
    main.addEntry(QStringLiteral("Image2"), QStringLiteral("گزارشات و نمودار"), icon("reports"),
                  QStringLiteral("Label3"), QStringLiteral("گزارش و نمودار"), [this] { switchTo(&reports); });
    main.addEntry(QStringLiteral("Image9"), QStringLiteral("مدیریت مشتریان"), icon("customers"),
                  QStringLiteral("Label9"), QStringLiteral("مشتریان"), opener("FormTamirkaran"));
    main.addEntry(QStringLiteral("Image10"), QStringLiteral("کاربران برنامه"), icon("users"),
                  QStringLiteral("Label10"), QStringLiteral("کاربران"), [this] {
                      // The list lives on the stack and exec returns when it is closed, so a fresh
                      // one is built at each press; the about and exit dialogs work the same way.
                      UsersList list(ctx, current);
                      list.exec();
                  });
    main.addEntry(QStringLiteral("Image11"), QStringLiteral("تنظیمات"), icon("settings"),
                  QStringLiteral("Label11"), QStringLiteral("تنظیمات"), opener("FormSettings"));
    main.addEntry(QStringLiteral("Image12"), QStringLiteral("درباره برنامه"), icon("info"),
                  QStringLiteral("Label12"), QStringLiteral("درباره برنامه"), [this] {
                      AboutScreen about(ctx, current);
                      about.exec();
                  });
    // The other features hold the warehouse, which no other entry reaches, so
    // this entry is a visible one of the strip.
    main.addEntry(QStringLiteral("Image7"), QStringLiteral("سایر موارد"), icon("other"),
                  QStringLiteral("Label7"), QStringLiteral("سایر امکانات"), [this] { switchTo(&other); });
    main.addEntry(QStringLiteral("Image8"), QStringLiteral("خروج از برنامه"), icon("exit"),
                  QStringLiteral("Label8"), QStringLiteral("خروج از برنامه"), [this] {
                      ExitDialog exit(ctx, session, current);
                      exit.exec();
                  });
    // Parked entries take no function key and no place in the column, so this one does not disturb
    // the numbering above.
    main.addParkedEntry(QStringLiteral("Image1"), QStringLiteral("خرید و فروش"),
                        [this] { switchTo(&factor); });
    // The strip becomes the sign's parent and deletes it. The footer comes last because addEntry
    // finds its place by counting back from the end of the column.
    main.addFooter(new SmsSign(ctx.db));
}

// Image names such as Image4 come back on the other strips for other entries, so a name points to
// one entry only together with its strip.
void MainMenu::Strips::buildReports()
{
    reports.addEntry(QStringLiteral("Image4"), QStringLiteral("گزارش تعمیرات"), icon("workreport"),
                     QStringLiteral("Label1"), QStringLiteral("گزارش کارکرد"), opener("FormReportTamirat"));
    reports.addEntry(QStringLiteral("Image1"), QStringLiteral("گزارش بدهکاران"), icon("debtors"),
                     QStringLiteral("Label2"), QStringLiteral("گزارش بدهکاران"), opener("DebtorsReport"));
    reports.addEntry(QStringLiteral("Image2"), QStringLiteral("نمودار تعمیرات"), icon("chart"),
                     QStringLiteral("Label3"), QStringLiteral("نمودار کارکرد"), opener("FormNemodar"));
    reports.addEntry(QStringLiteral("Image5"), QStringLiteral("گزارش صندوق"), icon("cash"),
                     QStringLiteral("Label5"), QStringLiteral("گزارش صندوق"), opener("FormSandogh"));
    reports.addEntry(QStringLiteral("Image3"), QStringLiteral("بازگشت"), icon("back"),
                     QStringLiteral("Label4"), QStringLiteral("بازگشت به منو"), [this] { switchTo(&main); });
}

void MainMenu::Strips::buildOther()
{
    other.addEntry(QStringLiteral("Image4"), QStringLiteral("مدیریت مشتریان"), icon("customers"),
                   QStringLiteral("Label4"), QStringLiteral("مشتریان"), opener("FormTamirkaran"));
    other.addEntry(QStringLiteral("Image1"), QStringLiteral("مدیریت انبار"), icon("warehouse"),
                   QStringLiteral("Label1"), QStringLiteral("انبار"), opener("Formgroupanbar"));
    other.addEntry(QStringLiteral("Image5"), QStringLiteral("تنظیمات"), icon("settings"),
                   QStringLiteral("Label5"), QStringLiteral("تنظیمات"), opener("FormSettings"));
    other.addEntry(QStringLiteral("Image6"), QStringLiteral("گزارش پیامک ها"), icon("sms"),
                   QStringLiteral("Label6"), QStringLiteral("پیامک ها"), opener("FormSmsLog"));
    other.addEntry(QStringLiteral("Image3"), QStringLiteral("بازگشت"), icon("back"), QStringLiteral("Label3"),
                   QStringLiteral("بازگشت به منو"), [this] { switchTo(&main); });
}

// The four invoice entries differ only in picture, hint and the type they set; all of them open
// the same screen.
void MainMenu::Strips::buildFactor()
{
    struct InvoiceEntry
    {
        // The image and icon names are plain Latin text, but the hint is Persian and has to be
        // read as UTF-8.
        const char* image;
        const char* hint;
        const char* icon;
        int invoiceType;
    };
    static const InvoiceEntry entries[] = {
        {"Image4", "تعمیرات", "buy", 1},
        {"Image1", "خرید و فروش", "buyreturn", 2},
        {"Image2", "گزارشات و نمودار", "sell", 3},
        {"Image3", "چک و بانک", "sellreturn", 4},
    };
    for (const InvoiceEntry& entry : entries) {
        const int type = entry.invoiceType;
        // The empty label makes addEntry create a picture without a caption.
        factor.addEntry(QLatin1String(entry.image), QString::fromUtf8(entry.hint), icon(entry.icon),
                        QString(), QString(), [this, type, open = opener("FormFactor")] {
                            // The type goes into the shared state before the screen opens:
                            // pressing Image2 stores 3 and then opens FormFactor.
                            ctx.state.InvoiceType = type;
                            open();
                        });
    }
    factor.addEntry(QStringLiteral("Image5"), QStringLiteral("انبار"), icon("back"), QString(), QString(),
                    [this] { switchTo(&main); });
}

MainMenu::MainMenu(AppContext& ctx, Session& session) : m_strips(std::make_unique<Strips>(ctx, session))
{}

// Defined here, where Strips is a complete type; the unique_ptr could not delete it from the
// header.
MainMenu::~MainMenu() = default;

void MainMenu::show()
{
    // Hiding first matters even when main is already current: showing a visible window again sends
    // no show event, and that event is where a strip applies the rights and renews its title. The
    // menu also comes back on the main strip, wherever it was left.
    m_strips->current->hide();
    m_strips->current = &m_strips->main;
    m_strips->main.show();
    m_strips->main.activateWindow();
    // Starting a running timer begins its 3 seconds anew, so two quick calls still lead to one
    // check.
    m_strips->updateTimer.start();
}

void MainMenu::hide()
{
    // Stopped so that a check still waiting does not open its screen while the menu is hidden.
    m_strips->updateTimer.stop();
    m_strips->current->hide();
}

QWidget* MainMenu::window() const
{
    // The answer changes with each switch, so a caller should ask again instead of keeping the
    // pointer.
    return m_strips->current;
}
