#include "app/menu/mainmenu.h"

#include "app/appcontext.h"
#include "app/session.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Closing the window leaves the program, as the exit dialog would.
class StripWindow final : public QWidget
{
public:
    explicit StripWindow(Session& session) : m_session(session) {}

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->accept();
        m_session.quit();
    }

private:
    Session& m_session;
};

} // namespace

// Until the menu strips exist, a plain window that names the fiscal year and leads back to the login.
struct MainMenu::Strips
{
    AppContext& ctx;
    StripWindow window;
};

MainMenu::MainMenu(AppContext& ctx, Session& session) : m_strips(new Strips{ctx, StripWindow(session)})
{
    QWidget& window = m_strips->window;
    window.setObjectName(QStringLiteral("FormMain"));
    window.setLayoutDirection(Qt::RightToLeft);
    window.resize(640, 200);
    auto* layout = new QVBoxLayout(&window);
    auto* note = new QLabel(&window);
    note->setObjectName(QStringLiteral("LabelUser"));
    note->setAlignment(Qt::AlignCenter);
    auto* again = new QPushButton(QStringLiteral("ورود مجدد"), &window);
    again->setObjectName(QStringLiteral("ButtonLogInAgain"));
    QObject::connect(again, &QPushButton::clicked, &window, [&session] { session.logInAgain(); });
    layout->addWidget(note);
    layout->addWidget(again, 0, Qt::AlignCenter);
}

MainMenu::~MainMenu() = default;

void MainMenu::show()
{
    m_strips->window.setWindowTitle(QStringLiteral("نرم افزار تعمیرات سال مالی ") +
                                    m_strips->ctx.state.FiscalYear);
    m_strips->window.findChild<QLabel*>(QStringLiteral("LabelUser"))
        ->setText(QStringLiteral("کاربر: ") + m_strips->ctx.state.CurrentUserName);
    m_strips->window.show();
}

void MainMenu::hide()
{
    m_strips->window.hide();
}

QWidget* MainMenu::window() const
{
    return &m_strips->window;
}
