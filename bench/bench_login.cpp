// Times the login's answer to a wrong password for a name that exists and for
// one that does not, at the program's own key-derivation count. The two must
// not tell the names apart: their means should differ by less than 20 %.
// Build it optimised, as the program is (-DCMAKE_BUILD_TYPE=RelWithDebInfo),
// and run: bench_login [tries per kind, 20 by default]
// Exits with 1 when the difference is 20 % or more.
#include "app/appcontext.h"
#include "app/login/loginservice.h"
#include "app/messages.h"
#include "app/programconfig.h"
#include "app/screens.h"
#include "app/sharedstate.h"
#include "core/clock.h"
#include "data/database.h"
#include "data/dataroot.h"
#include "data/passwordverifier.h"
#include "data/sql.h"
#include "silentgsm.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// Counts the answers instead of showing them.
class CountingMessages final : public Messages
{
public:
    void show(const QString&, Icon) override { ++shown; }
    bool ask(const QString&, Icon, Answer) override { return false; }
    int choose(const QString&, const QStringList& answers, int, Icon) override { return int(answers.size()) - 1; }
    std::optional<QString> input(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    int shown = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int tries = argc > 1 ? std::max(1, QString(argv[1]).toInt()) : 20;
    QTemporaryDir dir;
    Database db("bench");
    QString error;
    if (!db.openCommon(commonDbPath(dir.path()), &error)) {
        std::fprintf(stderr, "cannot open the common file: %s\n", qUtf8Printable(error));
        return 1;
    }
    runSql(db.handle(), "insert into UsersAccount(Usern, Passwd, UserType) values ('ali', :p, 'admin')",
           {{"p", password::makeVerifier("the real password")}});
    db.close();

    SharedState state;
    CountingMessages messages;
    SystemClock clock;
    ProgramConfig config;
    SilentGsm gsm;
    ScreenRegistry screens;
    AppContext ctx{state, db, messages, clock, config, gsm, screens};
    // The waits after wrong passwords are not what is timed: a minute passes between tries.
    qint64 now = 0;
    LoginService service(ctx, dir.path(), [&now] { return now += 60000; });

    double totalMs[2] = {0, 0};
    const char* const names[2] = {"ali", "nobody"};
    // Interleaved, so a change in the machine's load falls on both alike.
    for (int i = 0; i < tries; ++i) {
        for (int kind = 0; kind < 2; ++kind) {
            QElapsedTimer timer;
            timer.start();
            const LoginService::Outcome outcome = service.logIn("1403", names[kind], "a wrong password");
            totalMs[kind] += timer.nsecsElapsed() / 1e6;
            if (outcome.result != LoginService::Result::Refused) {
                std::fprintf(stderr, "a wrong password was not refused\n");
                return 1;
            }
        }
    }
    const double known = totalMs[0] / tries;
    const double unknown = totalMs[1] / tries;
    const double difference = 100.0 * std::abs(known - unknown) / std::max(known, unknown);
    std::printf("key derivation: %d iterations; %d tries of each kind, %d answers\n",
                password::currentIterations(), tries, messages.shown);
    std::printf("existing name, wrong password: %8.1f ms per try\n", known);
    std::printf("unknown name:                  %8.1f ms per try\n", unknown);
    std::printf("difference: %.1f %% (%s)\n", difference, difference < 20 ? "within 20 %" : "20 % or more");
    return difference < 20 ? 0 : 1;
}
