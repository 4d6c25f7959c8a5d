/*
 * Drives the register window and the two parts beneath it: JobSearchIndex turns a search text into
 * job ids, and JobListModel shows the rows of those ids, highest code first. Tests reach the steps
 * that follow a button in two ways. A lambda added to env.screens stands in for a named screen and
 * inspects the shared state, while a ModalDriver handles a dialog by its name and must be told
 * what to expect before the click. Keys and scans go to whatever window is active, so tests that
 * send them wait for activation first.
 */
#include "app/rights.h"
#include "app/screens.h"
#include "core/searchtext.h"
#include "data/schema.h"
#include "directionmarks.h"
#include "jobfixture.h"
#include "jobs/joblistmodel.h"
#include "jobs/jobsearchindex.h"
#include "jobs/ui/jobregister.h"
#include "modaldriver.h"
#include "scanner.h"
#include "windowshot.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlRecord>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

// The register: its two searches, the checks it makes before a step, the
// hand-over to the steps, deletion and the cursor afterwards, rights, and a
// device's label scanned into it.
class TestRegister : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void searches_data();
    void searches();
    void searchesUnderTheSearchRule_data();
    void searchesUnderTheSearchRule();
    void liveSearchAnswersEachKey();
    void firstOpeningListsJobsAsTheyAreRead();
    void jobsChangedBehindTheListAreFound();
    void readingInSlicesTakesEveryJobOnce();
    void otherCountersChangesReachTheOpenRegister();
    void searchIndexAddedToOlderYears();
    void emptyYear();
    void checksBeforeSteps_data();
    void checksBeforeSteps();
    void deleteRefusedWithPayments();
    void deleteRemovesOnlyThatJob();
    void cursorAfterDeletingLastRow();
    void cursorRestoredAfterDialog();
    void faultBoxFollowsTheCurrentRow();
    void cellsShowTheShopsDigits_data();
    void cellsShowTheShopsDigits();
    void paymentsWindowGetsTheJob();
    void filterByAccountCustomer();
    void rightsDisableButtonsAndKeys();
    void functionKeysAreShown_data();
    void functionKeysAreShown();
    void registerIsActiveAfterAStep_data();
    void registerIsActiveAfterAStep();
    void scanOpensTheJob_data();
    void scanOpensTheJob();
    void scanOfNoJobOfTheYear_data();
    void scanOfNoJobOfTheYear();
    void scanGoesToAnOpenDialog();

private:
    static QStringList codes(JobListModel* model);
    static QStringList column(JobListModel* model, const char* name);
    static void fillSearchFixture(JobEnv& env);
    // Jobs 1 to 30, each with its own fault, in a register shown with `focused` holding the focus.
    static void openForScanning(JobEnv& env, JobRegister& reg, const QString& focused);
    static QString currentCode(JobRegister& reg);
};

void TestRegister::openForScanning(JobEnv& env, JobRegister& reg, const QString& focused)
{
    // The list runs from the highest code down, so after opening the cursor stands on code 30.
    // Each fault names its code, which lets a test tell from the fault box which job is current.
    for (int code = 1; code <= 30; ++code)
        addJob(env, {{"code", code}, {"customer", "مشتری"}, {"descr_kharabi", QStringLiteral("خرابی %1").arg(code)}});
    reg.show();
    QVERIFY(QTest::qWaitForWindowActive(&reg));
    // An active window and the window that receives keys can differ for a moment, so both are
    // waited for before the focus is set.
    QTRY_COMPARE(QGuiApplication::focusWindow(), reg.windowHandle());
    reg.findChild<QWidget*>(focused)->setFocus();
}

QString TestRegister::currentCode(JobRegister& reg)
{
    // Record numbers count from 1 and 0 means there is no current row, while the model counts from
    // 0. Record number 1 is therefore row 0.
    const int recNo = reg.currentRecNo();
    return recNo == 0 ? QString() : reg.jobs()->record(recNo - 1).value("code").toString();
}

QStringList TestRegister::codes(JobListModel* model)
{
    return column(model, "code");
}

QStringList TestRegister::column(JobListModel* model, const char* name)
{
    // Reads the records and not the cells, so the values come as stored, whatever digits the shop
    // displays. While a list is still being read in, only the rows present so far are included.
    QStringList list;
    for (int row = 0; row < model->rowCount(); ++row)
        list << model->record(row).value(QLatin1String(name)).toString();
    return list;
}

void TestRegister::fillSearchFixture(JobEnv& env)
{
    // The values overlap on purpose. "12" starts two codes and also stands inside this job's
    // customer name, "نور" starts one account customer and ends another, and "50%" differs from
    // "500" in its last character only.
    addJob(env, {{"code", 5}, {"customer", "علی 12"}, {"devicename", "LCD"}, {"status", "بدهکار"}});
    addJob(env, {{"code", 12}, {"customer", "رضا"}, {"devicename", "موبایل"}, {"status", "نامشخص"}});
    addJob(env, {{"code", 120}, {"customer", "مریم"}, {"phone", "09121112233"}});
    addJob(env, {{"code", 7}, {"customer", "O'Brien"}, {"tamirkar_name", "تعمیرگاه نور"}});
    addJob(env, {{"code", 8}, {"customer", "تخفیف 50%"}, {"devicename", "tv"}});
    addJob(env, {{"code", 9}, {"customer", "تخفیف 500"}, {"tamirkar_name", "نور الهدی"}});
}

void TestRegister::searches_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    // The search kind travels as an int column and is cast back to JobSearch in searches().
    const int reload = int(JobSearch::Reload), live = int(JobSearch::Live);
    // Job 5, whose customer is "علی 12", is not listed: once codes start with the text, names are
    // not added to the result.
    QTest::newRow("code prefix before names") << reload << "12" << QStringList{"120", "12"};
    // A live search does look inside names, yet here too the code matches stand alone and job 5
    // stays out.
    QTest::newRow("live code prefix before names") << live << "12" << QStringList{"120", "12"};
    QTest::newRow("reload matches names at the start only") << reload << "رض" << QStringList{"12"};
    QTest::newRow("reload never looks inside a name") << reload << "ضا" << QStringList{};
    QTest::newRow("live looks inside a name") << live << "ضا" << QStringList{"12"};
    // Only job 9 has an account customer beginning with "نور". Job 7's "تعمیرگاه نور" contains it
    // further in, which the live search in the next row does find.
    QTest::newRow("account customer by prefix") << reload << "نور" << QStringList{"9"};
    QTest::newRow("live account customer inside") << live << "نور" << QStringList{"9", "7"};
    QTest::newRow("phone prefix") << reload << "0912" << QStringList{"120"};
    QTest::newRow("live phone inside") << live << "1112" << QStringList{"120"};
    QTest::newRow("status") << reload << "بده" << QStringList{"5"};
    QTest::newRow("only live tries the device") << live << "موبا" << QStringList{"12"};
    QTest::newRow("reload leaves the device alone") << reload << "موبا" << QStringList{};
    QTest::newRow("apostrophe is a value") << live << "O'B" << QStringList{"7"};
    // Read as a pattern, the percent sign would also match job 9's "تخفیف 500". One result shows
    // that it is taken literally.
    QTest::newRow("percent is a value") << live << "50%" << QStringList{"8"};
    // As a pattern, "_0" would match both "50%" and "500", so an empty result shows the underscore
    // is taken literally as well.
    QTest::newRow("underscore is a value") << live << "تخفیف _0" << QStringList{};
    QTest::newRow("no match leaves an empty grid") << live << "zzz" << QStringList{};
    QTest::newRow("empty live text lists every coded job")
        << live << "" << QStringList{"120", "12", "9", "8", "7", "5"};
}

void TestRegister::searches()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    JobEnv env;
    fillSearchFixture(env);
    // A job without a code. It must not turn up even for the empty text, whose expected list holds
    // the six coded jobs.
    addJob(env, {{"customer", "بی کد"}});
    JobSearchIndex index(env.db);
    // The index answers from what it has read, so it has to be refreshed before the first find().
    index.refresh();
    JobListModel model(env.db);
    model.show(index.find(text, JobSearch(kind)));
    QCOMPARE(codes(&model), expected);
}

void TestRegister::searchesUnderTheSearchRule_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    const int reload = int(JobSearch::Reload), live = int(JobSearch::Live);
    // The text has the Persian yeh, as job 32 does, while job 31 is stored with the Arabic one.
    // Both are found, highest code first.
    QTest::newRow("Persian letters find both spellings") << live << "علی" << QStringList{"32", "31"};
    QTest::newRow("Arabic letters find both spellings") << live << "كريم" << QStringList{"32", "31"};
    QTest::newRow("space finds a non-joiner") << reload << "علي ا" << QStringList{"32"};
    // The Persian digits are read as 12, which starts the code 1205.
    QTest::newRow("code typed on the Persian number row") << reload << "۱۲" << QStringList{"1205"};
    QTest::newRow("phone in Arabic-Indic digits") << live << "٠٩١٢" << QStringList{"31"};
    QTest::newRow("phone stored with Persian digits") << live << "0935" << QStringList{"32"};
    QTest::newRow("device name") << live << "گوشی" << QStringList{"1205"};
    // The explicit length is needed because a C string would end at the NUL. The seven bytes are
    // two for each of the three letters and one for the NUL.
    QTest::newRow("a NUL inside is dropped")
        << live << QString::fromUtf8("عل\0ی", 7) << QStringList{"32", "31"};
    // The letter does occur in the stored names, but nowhere in such a run, so a very long text
    // has to end in an empty list.
    QTest::newRow("a 30,000-character paste") << live << QString(30000, QChar(0x0639)) << QStringList{};
}

void TestRegister::searchesUnderTheSearchRule()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    JobEnv env;
    addJob(env,
           {{"code", 31}, {"customer", "علي رضايي"}, {"phone", "09121234567"}, {"tamirkar_name", "كريم"}});
    // This customer has a zero-width non-joiner inside the name and a phone stored in Persian
    // digits, the counterpart of job 31's Arabic letters and Latin digits.
    addJob(
        env,
        {{"code", 32}, {"customer", "علی\u200Cاکبر"}, {"phone", "۰۹۳۵۱۱۱۲۲۳۳"}, {"tamirkar_name", "کریم"}});
    addJob(env, {{"code", 1205}, {"customer", "فاطمة"}, {"devicename", "گوشي"}});
    JobSearchIndex index(env.db);
    index.refresh();
    JobListModel model(env.db);
    model.show(index.find(text, JobSearch(kind)));
    QCOMPARE(codes(&model), expected);
}

void TestRegister::liveSearchAnswersEachKey()
{
    JobEnv env;
    fillSearchFixture(env);
    JobRegister reg(env.ctx);
    reg.show();
    QCOMPARE(codes(reg.jobs()).size(), 6);
    auto* search = reg.findChild<QLineEdit*>("Edit1");
    // The box accepts no more characters than the search itself allows for.
    QCOMPARE(search->maxLength(), searchtext::kMaxLength);
    QTest::keyClicks(search, "1");
    QCOMPARE(codes(reg.jobs()), (QStringList{"120", "12"}));
    // The keys add to the "1" already typed, so the text is now "120" and job 12 no longer fits.
    QTest::keyClicks(search, "20");
    QCOMPARE(codes(reg.jobs()), QStringList{"120"});
    // The dialogs reload with the start-only search from the same text.
    search->setText("ضا");
    // A live search for "ضا" would find job 12 inside "رضا". The reload looks at the start of
    // names only and so leaves the list empty.
    reg.ViewTT();
    QCOMPARE(codes(reg.jobs()), QStringList{});
    // Enter moves on to the grid.
    reg.activateWindow();
    // A widget gets the keyboard focus only in an active window, and hasFocus() below depends on
    // that.
    QVERIFY(QTest::qWaitForWindowActive(&reg));
    search->setFocus();
    QTest::keyClick(search, Qt::Key_Return);
    QVERIFY(reg.findChild<QTableView*>("DBGrid1")->hasFocus());
}

// Many jobs in one statement: codes first to last, all for one customer.
static void addJobs(JobEnv& env, int first, int last, const QString& customer)
{
    // The recursive query counts from first to last, both included: 1 and 3 give 1, 2 and 3. The
    // cast keeps the counter an integer whatever type the value is bound as.
    env.exec("with recursive n(c) as (select cast(:first as integer)"
             " union all select c + 1 from n where c < :last)"
             " insert into TableTamirat(code, customer) select c, :customer from n",
             {{"first", first}, {"last", last}, {"customer", customer}});
}

void TestRegister::firstOpeningListsJobsAsTheyAreRead()
{
    JobEnv env;
    // Far more than one short slice of reading takes in.
    addJobs(env, 1, 20000, "مشتری");
    JobRegister reg(env.ctx);
    reg.show();
    // The highest code is already in the first row although reading has not finished, because jobs
    // are read in the order in which they are listed.
    QCOMPARE(reg.jobs()->record(0).value("code").toInt(), 20000);
    // Fewer rows than jobs right after show() proves that the window did not wait for the whole
    // year to be read.
    QVERIFY(reg.jobs()->rowCount() < 20000);
    QCOMPARE(reg.currentRecNo(), 1);
    // Lets the event loop run until the remaining slices have been read.
    QTRY_COMPARE(reg.jobs()->rowCount(), 20000);
    QCOMPARE(reg.jobs()->record(19999).value("code").toInt(), 1);
    // The cursor stayed where the user left it while the list grew.
    QCOMPARE(reg.currentRecNo(), 1);
}

// Changes jobs behind the back of an index that has read only part of them, refreshes it, and
// compares it with a new index read from scratch. The new index is the yardstick, so both the ids
// with their order and the search results have to agree.
void TestRegister::jobsChangedBehindTheListAreFound()
{
    JobEnv env;
    fillSearchFixture(env);
    addJobs(env, 1000, 1599, "انبوه");
    JobSearchIndex kept(env.db);
    // Half read when the jobs change: some changes fall in the part already
    // read, some in the part still to come.
    QVERIFY(!kept.readFor(0));
    // The id is noted because the update below changes this job's code from 7 to 4, after which it
    // can no longer be found by its old code.
    const QString seven = scalar(env.sql(), "select id from TableTamirat where code=7").toString();
    env.exec("insert into TableTamirat(code, customer, devicename) values (5000, 'سامان', 'LCD')");
    // Changes both the name and the code, so the job has to be found under new text and also move
    // to another place in the list.
    env.exec("update TableTamirat set customer='زهره', code=4 where id=:id", {{"id", seven}});
    env.exec("update TableTamirat set status='تسویه شده' where code=1599");
    env.exec("delete from TableTamirat where code in (12, 1000)");
    {
        // Goes out of scope without a commit, which rolls the rename back. The index must not keep
        // "رفته" for job 120, as is checked below.
        Transaction undone(env.sql());
        env.exec("update TableTamirat set customer='رفته' where code=120");
    }
    kept.refresh();
    // Many at once, as a rename of an account customer rewrites its jobs.
    env.exec("update TableTamirat set tamirkar_name='پارس' where customer='انبوه'");
    // Code 1100 is already taken by one of the jobs added earlier, so two jobs now share it.
    env.exec("insert into TableTamirat(code, customer) values (1100, 'تازه')");
    kept.refresh();

    JobSearchIndex fresh(env.db);
    fresh.refresh();
    QCOMPARE(kept.ids(), fresh.ids());
    // Covers the empty text, codes, both spellings of LCD, values that were added, changed or
    // rolled back, and values that were left alone.
    for (const QString& text :
         QStringList{"", "1", "12", "زهره", "LCD", "lcd", "پارس", "تسویه", "رفته", "مریم", "نور"}) {
        QCOMPARE(kept.find(text, JobSearch::Live), fresh.find(text, JobSearch::Live));
        QCOMPARE(kept.find(text, JobSearch::Reload), fresh.find(text, JobSearch::Reload));
    }
    QCOMPARE(kept.find("رفته", JobSearch::Live), QVector<qint64>{});
    QCOMPARE(kept.find("زهره", JobSearch::Live), QVector<qint64>{seven.toLongLong()});
    // Codes 1000 to 1599 are 600 jobs, and the one with code 1000 was deleted before the rename.
    QCOMPARE(kept.find("پارس", JobSearch::Account).size(), 599);

    // A connection opened again has none of the old notes of changes.
    env.openYear("1403");
    // Done after the year was opened again, so the index has to notice a deletion made on the new
    // connection.
    env.exec("delete from TableTamirat where customer='سامان'");
    kept.refresh();
    JobSearchIndex reopened(env.db);
    reopened.refresh();
    QCOMPARE(kept.ids(), reopened.ids());
    // Two jobs had this device, 5 and 5000. The second belonged to "سامان" and has just been
    // deleted.
    QCOMPARE(kept.find("LCD", JobSearch::Live).size(), 1);
}

// Read in short slices while the connection runs other statements between
// them, as the register's does: many jobs sharing one code and jobs without a
// code must all come, each once, in the list's order.
void TestRegister::readingInSlicesTakesEveryJobOnce()
{
    JobEnv env;
    addJobs(env, 1, 1500, "مشتری");
    // 1101 jobs now share code 700. Slices end in the middle of that run, where going on from the
    // code alone would skip jobs or bring them twice.
    env.exec("update TableTamirat set code=700 where code between 300 and 1400");
    // The 119 jobs with codes below 120 lose their code, to show that reading goes on past the
    // last coded job.
    env.exec("update TableTamirat set code=null where code < 120");
    JobSearchIndex index(env.db);
    int slices = 0;
    // readFor() returns true once everything has been read. A budget of 0 makes the slices as
    // short as they can be.
    while (!index.readFor(0)) {
        ++slices;
        // Another statement on the same connection between two slices must neither disturb the
        // reading nor be disturbed by it.
        QCOMPARE(scalar(env.sql(), "select count(*) from TableTamirat").toInt(), 1500);
    }
    // With fewer slices the test would say little about picking up the reading where it stopped.
    QVERIFY(slices > 4);

    QSet<qint64> expected;
    for (QSqlQuery all = env.exec("select id from TableTamirat"); all.next();)
        expected.insert(all.value(0).toLongLong());
    const QVector<qint64> listed = index.ids();
    // The right count together with the equal set below means that no job is missing and none
    // comes twice.
    QCOMPARE(listed.size(), 1500);
    QCOMPARE(QSet<qint64>(listed.begin(), listed.end()), expected);
    QStringList listedCodes;
    for (const qint64 id : listed)
        listedCodes
            << scalar(env.sql(), "select code from TableTamirat where id=:id", {{"id", id}}).toString();
    QStringList expectedCodes;
    // SQLite and PostgreSQL place nulls differently in a descending order, so "nulls last" is
    // spelled out. Codes are compared instead of ids because jobs with the same code have no fixed
    // order among themselves.
    for (QSqlQuery all = env.exec("select code from TableTamirat order by code desc nulls last"); all.next();)
        expectedCodes << all.value(0).toString();
    QCOMPARE(listedCodes, expectedCodes);
}

// Two counters on one server: what one writes shows in the other's open
// register within a second, and the job the user had selected stays selected.
void TestRegister::otherCountersChangesReachTheOpenRegister()
{
    if (!testengine::onServer())
        QSKIP("counters see each other through a PostgreSQL server");
    JobEnv env;
    addJobs(env, 1, 40, "مشتری");
    JobRegister reg(env.ctx);
    reg.show();
    QTRY_COMPARE(reg.jobs()->rowCount(), 40);
    reg.findChild<QTableView*>()->setCurrentIndex(reg.jobs()->index(30, 0)); // code 10
    // A second Database under its own name is a separate connection, which plays the other
    // counter.
    Database other(QStringLiteral("other counter"));
    other.setServer(env.db.server());
    QString error;
    QVERIFY2(other.openYearOnServer("1403", &error), qPrintable(error));
    runSql(other.handle(), "insert into TableTamirat(code, customer) values (41, 'سامان')");
    runSql(other.handle(), "update TableTamirat set customer='زهره' where code=5");
    runSql(other.handle(), "delete from TableTamirat where code=39");
    // One second is the limit the register has to keep. Job 41 has come in at the top and 39 is
    // gone, so the codes begin 41, 40, 38.
    QTRY_COMPARE_WITH_TIMEOUT(codes(reg.jobs()).mid(0, 3), (QStringList{"41", "40", "38"}), 1000);
    // One job was added and one removed, which leaves 40.
    QCOMPARE(reg.jobs()->rowCount(), 40);
    QCOMPARE(reg.jobs()->record(reg.currentRecNo() - 1).value("code").toInt(), 10);
    QCOMPARE(column(reg.jobs(), "customer").count("زهره"), 1);

    // Another year's jobs are not this register's.
    Database nextYear(QStringLiteral("next year"));
    nextYear.setServer(env.db.server());
    QVERIFY2(nextYear.openYearOnServer("1404", &error), qPrintable(error));
    runSql(nextYear.handle(), "insert into TableTamirat(code, customer) values (1, 'دیگر')");
    // Written after the other year's job. Once this one has arrived, the list had its chance to
    // take in the earlier one too, and the count of "دیگر" below can be trusted to mean something.
    runSql(other.handle(), "insert into TableTamirat(code, customer) values (42, 'آخر')");
    QTRY_COMPARE_WITH_TIMEOUT(reg.jobs()->rowCount(), 41, 1000);
    QCOMPARE(column(reg.jobs(), "customer").count("آخر"), 1);
    QCOMPARE(column(reg.jobs(), "customer").count("دیگر"), 0);
}

void TestRegister::searchIndexAddedToOlderYears()
{
    JobEnv env;
    // These statements turn the current year back into one of version 1: the newer index goes, the
    // older one returns and the version number is lowered. All of it must happen before
    // openYear(), which does the upgrade.
    env.exec("drop index idx_tamirat_search");
    env.exec("create index idx_tamirat_code on TableTamirat(code)");
    env.exec("drop table year_owner"); // a year file of version 1 had no pair id yet
    enginedetails::setSchemaVersion(env, enginedetails::Kind::Year, 1);
    env.openYear("1403");
    // The upgrade adds the search index, removes the code index it replaces and raises the version
    // to the current one.
    QVERIFY(enginedetails::hasIndex(env, "idx_tamirat_search"));
    QVERIFY(!enginedetails::hasIndex(env, "idx_tamirat_code"));
    QCOMPARE(enginedetails::schemaVersion(env, enginedetails::Kind::Year), schema::kYearVersion);
}

void TestRegister::emptyYear()
{
    JobEnv env;
    bool opened = false;
    env.screens.add("FormPrice", [&](AppContext&, QWidget*) { opened = true; });
    ModalDriver driver;
    JobRegister reg(env.ctx);
    reg.show();
    // 0 is the record number for no current row.
    QCOMPARE(reg.currentRecNo(), 0);
    QVERIFY(reg.findChild<QPlainTextEdit*>("RichEdit1")->toPlainText().isEmpty());
    // These buttons act on the current job. Without one they must open nothing, ask nothing and
    // show no message.
    for (const char* button : {"SpeedButton2", "SpeedButton3", "SpeedButton7", "SpeedButton5", "SpeedButton6",
                               "SpeedButton9", "SpeedButton10"})
        click(reg, button);
    QVERIFY(!opened);
    // No dialog has been announced to the driver so far, so its list of problems must still be
    // empty.
    QCOMPARE(driver.problems, QStringList());
    QVERIFY(env.messages.shown.isEmpty());
    QVERIFY(env.messages.asked.isEmpty());
    // New job still opens.
    driver.expect("FormAddTT", [](QDialog& dialog) { dialog.reject(); });
    click(reg, "SpeedButton1");
    QVERIFY(driver.done());
}

void TestRegister::checksBeforeSteps_data()
{
    QTest::addColumn<QVariantMap>("job");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("opens");
    // The states build on one another: repaired adds a repair date to received, delivered adds a
    // delivery date to repaired, and returned has a return date but no repair date.
    const QVariantMap received{{"code", 1}, {"date_tamir", ""}, {"date_bargasht", ""}};
    QVariantMap repaired = received;
    repaired["date_tamir"] = "1403/08/10";
    QVariantMap returned = received;
    returned["date_bargasht"] = "1403/08/10";
    QVariantMap delivered = repaired;
    delivered["date_tahvil"] = "1403/08/12";
    const QString again = "این دستگاه قبلا تعمیر شده آیا میخواهید ادامه دهید؟";
    const QString deliveredAgain = "این دستگاه قبلا تحویل داده شده آیا میخواهید ادامه دهید؟";
    QTest::newRow("repair a received job")
        << received << "SpeedButton3" << QList<bool>{} << QStringList{} << QStringList{} << true;
    QTest::newRow("repair again: no")
        << repaired << "SpeedButton3" << QList<bool>{false} << QStringList{again} << QStringList{} << false;
    QTest::newRow("repair again: yes")
        << repaired << "SpeedButton3" << QList<bool>{true} << QStringList{again} << QStringList{} << true;
    // Delivery needs an outcome, either a repair or a return. A job with neither is refused with a
    // message and no question.
    QTest::newRow("deliver before the outcome")
        << received << "SpeedButton5" << QList<bool>{} << QStringList{}
        << QStringList{"این دستگاه هنوز وضعیتش مشخص نشده"} << false;
    // The return date alone counts as an outcome, so delivery opens although the job was never
    // repaired.
    QTest::newRow("deliver a returned job")
        << returned << "SpeedButton5" << QList<bool>{} << QStringList{} << QStringList{} << true;
    QTest::newRow("deliver again: no") << delivered << "SpeedButton5" << QList<bool>{false}
                                       << QStringList{deliveredAgain} << QStringList{} << false;
    // A return asks nothing, even for a job that has been repaired and delivered.
    QTest::newRow("return anything") << delivered << "SpeedButton7" << QList<bool>{} << QStringList{}
                                     << QStringList{} << true;
    QTest::newRow("receipt of a returned job")
        << returned << "SpeedButton10" << QList<bool>{} << QStringList{}
        << QStringList{"این دستگاه برگشت داده شده"} << false;
    QTest::newRow("receipt before repair") << received << "SpeedButton10" << QList<bool>{} << QStringList{}
                                           << QStringList{"این دستگاه هنوز تعمیر نشده"} << false;
    QTest::newRow("receipt of a repaired job")
        << repaired << "SpeedButton10" << QList<bool>{} << QStringList{} << QStringList{} << true;
    // The intake ticket is the customer's claim on the device at every step.
    QTest::newRow("intake ticket of a received job")
        << received << "SpeedButton11" << QList<bool>{} << QStringList{} << QStringList{} << true;
    QTest::newRow("intake ticket of a returned job")
        << returned << "SpeedButton11" << QList<bool>{} << QStringList{} << QStringList{} << true;
}

void TestRegister::checksBeforeSteps()
{
    QFETCH(QVariantMap, job);
    QFETCH(QString, button);
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, asked);
    QFETCH(QStringList, shown);
    QFETCH(bool, opens);
    JobEnv env;
    const QString id = addJob(env, job);
    bool opened = false;
    // The two papers are opened as named screens, so lambdas take their place. They record more
    // than the opening: the flag is true only if the register selected this job first.
    for (const char* paper : {"Receipt", "IntakeTicket"})
        env.screens.add(paper, [&](AppContext& ctx, QWidget*) { opened = ctx.state.SelectedId == id; });
    ModalDriver driver;
    // Buttons that lead to a paper have no dialog name and skip this. For the others the
    // expectation is also set in rows where a check stops the step; there the opened flag has to
    // stay false.
    if (const char* dialog = dialogOf(button))
        driver.expect(QLatin1String(dialog), [&](QDialog& shown) {
            opened = env.state.SelectedId == id;
            shown.reject();
        });
    JobRegister reg(env.ctx);
    reg.show();
    // The answers are used up by the questions the click raises, so they have to be ready before
    // it.
    env.messages.answers = answers;
    click(reg, button.toLatin1().constData());
    QCOMPARE(driver.problems, QStringList());
    QCOMPARE(env.messages.asked, asked);
    QCOMPARE(env.messages.shown, shown);
    QCOMPARE(opened, opens);
}

void TestRegister::deleteRefusedWithPayments()
{
    JobEnv env;
    // The code and the name both appear in the question checked below.
    const QString id = addJob(env, {{"code", 1400}, {"customer", "کاوه یزدانی"}});
    addPayment(env, PaymentRow(id).amount(1000));
    JobRegister reg(env.ctx);
    reg.show();
    // Yes is answered on purpose: the refusal because of payments has to come even after the user
    // has agreed.
    env.messages.answers = {true};
    click(reg, "SpeedButton9");
    // The question names the job, and Enter answers No.
    QCOMPARE(env.messages.asked,
             QStringList{"آیا میخواهید این اطلاعات را حذف کنید؟\nکار 1400 — کاوه یزدانی"});
    QCOMPARE(env.messages.askedDefaults, QList<Messages::Answer>{Messages::Answer::No});
    QCOMPARE(env.messages.shown, QStringList{"ابتدا پرداختیها را باید حذف کنید"});
    QVERIFY(jobColumn(env, id, "code").isValid());
    QCOMPARE(paymentCount(env, id), 1);

    // Answering No deletes nothing either.
    env.exec("delete from TablePrice");
    // Clears what the first attempt recorded, so the second one starts with its own answer.
    env.messages.clear();
    env.messages.answers = {false};
    click(reg, "SpeedButton9");
    // The payment is gone by now, so the answer No is the only thing that keeps the job.
    QVERIFY(jobColumn(env, id, "code").isValid());
}

void TestRegister::deleteRemovesOnlyThatJob()
{
    JobEnv env;
    // Both jobs have code 3, so a deletion that went by code would take the two of them.
    const QString first = addJob(env, {{"code", 3}, {"customer", "اول"}});
    const QString second = addJob(env, {{"code", 3}, {"customer", "دوم"}});
    // The payment belongs to the job that stays. It must not block the deletion of its namesake,
    // and it must still be there afterwards.
    addPayment(env, PaymentRow(first).amount(2000));
    JobRegister reg(env.ctx);
    reg.show();
    auto* grid = reg.findChild<QTableView*>("DBGrid1");
    // Rows of one code come in either order; pick the one without payments.
    const int row = reg.jobs()->record(0).value("id").toString() == second ? 0 : 1;
    grid->setCurrentIndex(reg.jobs()->index(row, 0));
    env.messages.answers = {true};
    click(reg, "SpeedButton9");
    QVERIFY(env.messages.shown.isEmpty());
    QVERIFY(!jobColumn(env, second, "id").isValid());
    QCOMPARE(jobColumn(env, first, "customer").toString(), QString("اول"));
    QCOMPARE(paymentCount(env, first), 1);
}

void TestRegister::cursorAfterDeletingLastRow()
{
    JobEnv env;
    for (int code = 1; code <= 4; ++code)
        addJob(env, {{"code", code}, {"descr_kharabi", QString("خرابی %1").arg(code)}});
    JobRegister reg(env.ctx);
    reg.show();
    auto* grid = reg.findChild<QTableView*>("DBGrid1");
    // Row 3 is the last of the four and holds code 1.
    grid->setCurrentIndex(reg.jobs()->index(3, 0));
    env.messages.answers = {true};
    click(reg, "SpeedButton9");
    QCOMPARE(codes(reg.jobs()), (QStringList{"4", "3", "2"}));
    // The cursor was on record 4, which no longer exists among three rows, so it moves to the new
    // last one.
    QCOMPARE(reg.currentRecNo(), 3);
    // The saved position remains the one from before the deletion.
    QCOMPARE(env.state.SavedRecNo, 4);
}

void TestRegister::cursorRestoredAfterDialog()
{
    JobEnv env;
    for (int code = 1; code <= 3; ++code)
        addJob(env, {{"code", code}, {"date_tamir", "1403/08/01"}, {"price", 1000}});
    ModalDriver driver;
    driver.expect("FormTahvil", [](QDialog& dialog) { dialog.accept(); });
    JobRegister reg(env.ctx);
    reg.show();
    auto* grid = reg.findChild<QTableView*>("DBGrid1");
    // Row 1 is record number 2, the position that is expected back after the delivery dialog
    // reloads the list.
    grid->setCurrentIndex(reg.jobs()->index(1, 0));
    click(reg, "SpeedButton5");
    QVERIFY(driver.done());
    QCOMPARE(env.state.SavedRecNo, 2);
    QCOMPARE(reg.currentRecNo(), 2);
    // The register hands the job's price to the delivery step through the shared state.
    QCOMPARE(env.state.JobPrice, 1000);
}

void TestRegister::faultBoxFollowsTheCurrentRow()
{
    JobEnv env;
    for (int code = 1; code <= 3; ++code)
        addJob(env,
               {{"code", code}, {"customer", "مشتری"}, {"descr_kharabi", QString("خرابی %1").arg(code)}});
    ModalDriver driver;
    driver.expect("FormDescr_bargasht", [](QDialog& dialog) { dialog.accept(); });
    JobRegister reg(env.ctx);
    reg.show();
    QVERIFY(QTest::qWaitForWindowActive(&reg));
    auto* fault = reg.findChild<QPlainTextEdit*>("RichEdit1");
    auto* search = reg.findChild<QLineEdit*>("Edit1");
    QCOMPARE(fault->toPlainText(), QString("خرابی 3"));

    // Each key of the live search lists other jobs, and the box reads the first one's fault.
    QTest::keyClicks(search, "1");
    QCOMPARE(codes(reg.jobs()), QStringList{"1"});
    QCOMPARE(fault->toPlainText(), QString("خرابی 1"));
    // The box now holds "19", which fits none of the three jobs. With no current row the fault box
    // has to be empty and not keep the last fault.
    QTest::keyClicks(search, "9");
    QCOMPARE(codes(reg.jobs()), QStringList{});
    QVERIFY(fault->toPlainText().isEmpty());

    // A return step reloads the list and puts the cursor back on the job it was about.
    search->clear();
    // With the search text cleared, the reload brings back the three jobs and the cursor starts at
    // code 3.
    reg.ViewTT();
    auto* grid = reg.findChild<QTableView*>("DBGrid1");
    grid->setFocus();
    // One step down from code 3 leads to code 2, record number 2.
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(fault->toPlainText(), QString("خرابی 2"));
    QTest::keyClick(&reg, Qt::Key_F7);
    QVERIFY(driver.done());
    QCOMPARE(reg.currentRecNo(), 2);
    QCOMPARE(fault->toPlainText(), QString("خرابی 2"));
    saveWindowShot(reg, "FormTamirat-fault-after-return");
}

void TestRegister::cellsShowTheShopsDigits_data()
{
    QTest::addColumn<bool>("persian");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QString>("fault");
    // The cells come in the grid's column order. The two empty ones belong to columns the job has
    // no value for, and digits inside names change along with dates and amounts.
    QTest::newRow("Persian") << true
                             << QStringList{"۱۵۲", "۱۴۰۳/۰۸/۰۱", "۱۴۰۳/۰۸/۱۰", "",        "",      "رضا ۲",
                                            "علی", "Galaxy A۵۲", "۱٬۲۰۰٬۰۰۰",  "۲۰۰٬۰۰۰", "بدهکار"}
                             << "صفحه ۳ خط";
    QTest::newRow("Latin") << false
                           << QStringList{"152", "1403/08/01", "1403/08/10", "",        "",      "رضا 2",
                                          "علی", "Galaxy A52", "1,200,000",  "200,000", "بدهکار"}
                           << "صفحه 3 خط";
}

// What the grid and the fault box show follows the setting, free text typed
// with either digits too; what the register hands on stays as stored.
void TestRegister::cellsShowTheShopsDigits()
{
    QFETCH(bool, persian);
    QFETCH(QStringList, row);
    QFETCH(QString, fault);
    JobEnv env;
    // Latin digits in the dates, the device and the amounts, Persian ones in the account customer
    // and the fault: each setting has something to convert.
    addJob(env, {{"code", 152},
                 {"date_daryaft", "1403/08/01"},
                 {"date_tamir", "1403/08/10"},
                 {"tamirkar_name", "رضا ۲"},
                 {"customer", "علی"},
                 {"devicename", "Galaxy A52"},
                 {"st_price", "1,200,000"},
                 {"st_mandeh", "200,000"},
                 {"status", "بدهکار"},
                 {"descr_kharabi", "صفحه ۳ خط"}});
    env.state.Digits = persian ? DigitSystem::Persian : DigitSystem::Latin;
    JobRegister reg(env.ctx);
    reg.show();
    QCOMPARE(reg.jobs()->rowCount(), 1);
    QStringList shown;
    // Direction marks are taken out before the comparison, so the expected rows can be written as
    // plain text.
    for (int column = 0; column < kJobGridColumns; ++column)
        shown << withoutDirectionMarks(reg.jobs()->index(0, column).data(Qt::DisplayRole).toString());
    QCOMPARE(shown, row);
    QCOMPARE(reg.findChild<QPlainTextEdit*>("RichEdit1")->toPlainText(), fault);
    // Column 8 is the price. Its edit value stays "1,200,000" under both settings, because only
    // the display value follows the shop's digits.
    QCOMPARE(reg.jobs()->index(0, 8).data(Qt::EditRole).toString(), QStringLiteral("1,200,000"));
    QCOMPARE(reg.jobs()->record(0).value("tamirkar_name").toString(), QStringLiteral("رضا ۲"));
    saveWindowShot(reg, persian ? "register-persian" : "register-latin");

    // Chosen again in the settings: the next showing follows.
    reg.hide();
    // The setting changes while the window is hidden, and showing the same window again is enough
    // for the cells to follow it.
    env.state.Digits = persian ? DigitSystem::Latin : DigitSystem::Persian;
    reg.show();
    QCOMPARE(reg.jobs()->index(0, 0).data(Qt::DisplayRole).toString(),
             persian ? QStringLiteral("152") : QStringLiteral("۱۵۲"));
}

void TestRegister::paymentsWindowGetsTheJob()
{
    JobEnv env;
    const QString account = addAccount(env, AccountRow("تعمیرگاه نور").phone1("09120000000").wallet(70000));
    const QString id = addJob(env, {{"code", 4},
                                    {"tamirkar_name", "تعمیرگاه نور"},
                                    {"tamirkar_id", account},
                                    {"price", 500000},
                                    {"status", "بدهکار"}});
    // Receives a copy of the shared state as it was when the payments window opened, so later
    // changes do not affect the comparisons.
    SharedState seen;
    env.screens.add("FormPrice", [&](AppContext& ctx, QWidget*) {
        seen = ctx.state;
        ctx.state.TodaySolarDate.clear();
        // Changes the job while the window is open, which gives the register something to read
        // again when it closes.
        env.exec("update TableTamirat set status='تسویه شده'");
    });
    // This day is 1403/08/19 in the solar calendar, the date expected in the state below.
    env.clock.setDay(QDate(2024, 11, 9));
    JobRegister reg(env.ctx);
    reg.show();
    click(reg, "SpeedButton6");
    QCOMPARE(seen.SelectedId, id);
    QCOMPARE(seen.SelectedAccountId, account);
    QCOMPARE(seen.JobPrice, 500000);
    QCOMPARE(seen.AccountWallet, 70000);
    QCOMPARE(seen.AccountWalletText, QString("70000"));
    QCOMPARE(seen.TodaySolarDate, QString("1403/08/19"));
    QCOMPARE(seen.SavedRecNo, 1);
    // The list is read again when the window closes.
    QCOMPARE(reg.jobs()->record(0).value("status").toString(), QString("تسویه شده"));
}

void TestRegister::filterByAccountCustomer()
{
    JobEnv env;
    fillSearchFixture(env);
    // A name left from an earlier pick. The register must clear it before opening the picker,
    // otherwise closing without a choice would look like a choice.
    env.state.PickedAccountName = "stale";
    env.screens.add("Formlist_tamirkaran", [](AppContext& ctx, QWidget*) {
        QVERIFY(ctx.state.PickedAccountName.isEmpty());
        ctx.state.PickedAccountName = "نور";
    });
    JobRegister reg(env.ctx);
    reg.show();
    click(reg, "SpeedButton8");
    QCOMPARE(reg.findChild<QLineEdit*>("Edit1")->text(), QString("نور"));
    // Job 7 is included although its account customer only ends in "نور", so the filter looks
    // inside names.
    QCOMPARE(codes(reg.jobs()), (QStringList{"9", "7"}));

    // Closing the picker without a choice leaves the list alone.
    env.screens.add("Formlist_tamirkaran", [](AppContext&, QWidget*) {});
    // The replacement picker returns without setting a name, and the earlier filter must survive
    // that.
    click(reg, "SpeedButton8");
    QCOMPARE(codes(reg.jobs()), (QStringList{"9", "7"}));
}

void TestRegister::rightsDisableButtonsAndKeys()
{
    JobEnv env;
    const QString id = addJob(env, {{"code", 1}});
    // All rights are granted first, so only the ones taken away below can make a difference.
    env.state.Rights.fill(true);
    env.state.Rights[2] = false; // delete
    env.state.Rights[3] = false; // repair
    env.state.Rights[0] = false; // new job, and with it the intake ticket
    int dialogs = 0;
    int tickets = 0;
    env.screens.add("IntakeTicket", [&](AppContext&, QWidget*) { ++tickets; });
    ModalDriver driver;
    // The return dialog is the only one expected, so a repair dialog opened by F3 would be an
    // unannounced one.
    driver.expect("FormDescr_bargasht", [&](QDialog& dialog) {
        ++dialogs;
        dialog.reject();
    });
    JobRegister reg(env.ctx);
    reg.show();
    QVERIFY(QTest::qWaitForWindowActive(&reg));
    QVERIFY(!reg.findChild<QToolButton*>("SpeedButton9")->isEnabled());
    QVERIFY(!reg.findChild<QToolButton*>("SpeedButton3")->isEnabled());
    QVERIFY(reg.findChild<QToolButton*>("SpeedButton7")->isEnabled());
    // The key line offers only what this user may do.
    const QString line = reg.findChild<QLabel*>("StatusLine")->text();
    // The non-breaking space after each key is part of the comparison. Without it "F1" would also
    // be found in "F11" and "F12".
    for (const char* refused : {"F1"
                                "\u00A0",
                                "F3\u00A0", "F9\u00A0", "F11\u00A0", "F12\u00A0"})
        QVERIFY2(!line.contains(QString::fromUtf8(refused)), qPrintable(line));
    for (const char* allowed : {"F2\u00A0", "F7\u00A0", "Esc\u00A0"})
        QVERIFY2(line.contains(QString::fromUtf8(allowed)), qPrintable(line));
    // The disabled button has to silence its key as well. Otherwise F9 would get as far as the
    // question before deleting.
    QTest::keyClick(&reg, Qt::Key_F9);
    QVERIFY(env.messages.asked.isEmpty());
    QTest::keyClick(&reg, Qt::Key_F3);
    QCOMPARE(dialogs, 0);
    QVERIFY(!reg.findChild<QToolButton*>("SpeedButton11")->isEnabled());
    QTest::keyClick(&reg, Qt::Key_F11);
    QCOMPARE(tickets, 0);
    QVERIFY(jobColumn(env, id, "id").isValid());
    // A key whose button is enabled works.
    QTest::keyClick(&reg, Qt::Key_F7);
    QCOMPARE(dialogs, 1);
    QCOMPARE(driver.problems, QStringList());
    // The next key reaches the register once it is active again.
    QTRY_VERIFY(reg.isActiveWindow());
    env.state.Rights[0] = true;
    // Changing the rights in the state is not enough on its own; they have to be applied to the
    // window before the button and its key work again.
    applyRights(&reg, env.state.Rights);
    QTest::keyClick(&reg, Qt::Key_F11);
    QCOMPARE(tickets, 1);
}

// Pairs each button with the key that its hint and the status line must name.
void TestRegister::functionKeysAreShown_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("key");
    QTest::newRow("new job") << "SpeedButton1"
                             << "F1";
    QTest::newRow("edit") << "SpeedButton2"
                          << "F2";
    QTest::newRow("repair") << "SpeedButton3"
                            << "F3";
    QTest::newRow("contact") << "SpeedButton4"
                             << "F4";
    QTest::newRow("delivery") << "SpeedButton5"
                              << "F5";
    QTest::newRow("payments") << "SpeedButton6"
                              << "F6";
    QTest::newRow("return") << "SpeedButton7"
                            << "F7";
    QTest::newRow("filter") << "SpeedButton8"
                            << "F8";
    QTest::newRow("delete") << "SpeedButton9"
                            << "F9";
    QTest::newRow("intake ticket") << "SpeedButton11"
                                   << "F11";
    QTest::newRow("device labels") << "SpeedButton12"
                                   << "F12";
}

void TestRegister::functionKeysAreShown()
{
    QFETCH(QString, button);
    QFETCH(QString, key);
    JobEnv env;
    JobRegister reg(env.ctx);
    // The brackets make the check exact: "(F1)" does not occur in "(F11)". It must stand at the
    // end and occur once, so the key is not appended twice.
    const QString hint = reg.findChild<QToolButton*>(button)->toolTip();
    QVERIFY2(hint.endsWith("(" + key + ")"), qPrintable(hint));
    QVERIFY2(hint.count("(" + key + ")") == 1, qPrintable(hint));
    const QString line = reg.findChild<QLabel*>("StatusLine")->text();
    // The status line names the key beside what the button's menu entry does, the two never
    // parted by a line break.
    const QAction* entry = reg.findChild<QAction*>(QStringLiteral("N") + key.mid(1));
    // Menu entries are named "N" plus the key's number, F12 going with N12. The spaces inside the
    // entry's text become non-breaking too, so the status line has to keep the whole phrase
    // together.
    QString together = key + " " + entry->text();
    together.replace(' ', QChar::Nbsp);
    QVERIFY2(line.contains(together), qPrintable(line));
    QVERIFY(line.contains("Esc"));
}

void TestRegister::registerIsActiveAfterAStep_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("intake") << int(Qt::Key_F1) << "FormAddTT";
    QTest::newRow("repair") << int(Qt::Key_F3) << "FormDescr_tamir";
}

void TestRegister::registerIsActiveAfterAStep()
{
    QFETCH(int, key);
    QFETCH(QString, dialog);
    JobEnv env;
    // The repair step needs a current job; the intake step would open without one.
    addJob(env, {{"code", 1}});
    // Stands for the menu strip, which the window manager activates when a dialog closes.
    QWidget strip;
    ModalDriver driver;
    // The strip is activated from inside the dialog's step, right after the rejection, so the
    // register must take the activation back once the dialog has closed.
    driver.expect(dialog, [&](QDialog& shown) {
        shown.reject();
        strip.show();
        strip.activateWindow();
    });
    JobRegister reg(env.ctx);
    reg.show();
    QVERIFY(QTest::qWaitForWindowActive(&reg));
    QTest::keyClick(&reg, Qt::Key(key));
    QVERIFY(driver.done());
    // Activation arrives through the window system after a delay, hence the wait in place of a
    // plain check.
    QTRY_VERIFY(reg.isActiveWindow());
    QVERIFY(!strip.isActiveWindow());
}

void TestRegister::scanOpensTheJob_data()
{
    QTest::addColumn<QString>("earlierSearch");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("msBetweenKeys");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // The rows vary what a scan can meet: keys without a pause or 120 ms apart, the focus in the
    // search box, the list or a button, Persian digits, and a search made beforehand.
    QTest::newRow("scanner into the search box") << "" << "Edit1" << 0 << "1403-12" << "1403-7";
    QTest::newRow("typed by hand into the search box") << "" << "Edit1" << 120 << "1403-12" << "1403-7";
    QTest::newRow("scanner while the list has the focus") << "" << "DBGrid1" << 0 << "1403-12" << "1403-7";
    QTest::newRow("typed by hand while the list has the focus") << "" << "DBGrid1" << 120 << "1403-12" << "1403-7";
    QTest::newRow("scanner while a button has the focus") << "" << "SpeedButton3" << 0 << "1403-12" << "1403-7";
    QTest::newRow("scanner on the Persian layout") << "" << "Edit1" << 0 << "۱۴۰۳-۱۲" << "۱۴۰۳-۷";
    QTest::newRow("after a search, in the search box") << "مشتری" << "Edit1" << 0 << "1403-12" << "1403-7";
    QTest::newRow("after a search, from the list") << "مشتری" << "DBGrid1" << 0 << "1403-12" << "1403-7";
}

// A scan selects its job in the whole list and shows its fault, and leaves the
// register ready for the next scan, however fast the keys come and wherever
// the focus was.
void TestRegister::scanOpensTheJob()
{
    QFETCH(QString, earlierSearch);
    QFETCH(QString, focused);
    QFETCH(int, msBetweenKeys);
    QFETCH(QString, first);
    QFETCH(QString, second);
    JobEnv env;
    JobRegister reg(env.ctx);
    openForScanning(env, reg, "Edit1");
    // The earlier search goes in through the search box, which is why the focus is moved to the
    // row's widget only afterwards.
    scanLabel(earlierSearch, 0);
    reg.findChild<QWidget*>(focused)->setFocus();

    scanLabel(first, msBetweenKeys);
    QCOMPARE(currentCode(reg), QStringLiteral("12"));
    // All thirty jobs are listed, so the scan has not narrowed the list the way a typed search
    // would.
    QCOMPARE(reg.jobs()->rowCount(), 30);
    // The box is empty again; text left in it would run together with the next label.
    QCOMPARE(reg.findChild<QLineEdit*>("Edit1")->text(), QString());
    QCOMPARE(reg.findChild<QPlainTextEdit*>("RichEdit1")->toPlainText(), QStringLiteral("خرابی 12"));
    saveWindowShot(reg, QStringLiteral("register-scanned"));

    // The focus is not set again before the second scan, so it arrives wherever the first one left
    // things.
    scanLabel(second, msBetweenKeys);
    QCOMPARE(currentCode(reg), QStringLiteral("7"));
    QCOMPARE(reg.findChild<QPlainTextEdit*>("RichEdit1")->toPlainText(), QStringLiteral("خرابی 7"));
    QCOMPARE(env.messages.shown, QStringList());
}

void TestRegister::scanOfNoJobOfTheYear_data()
{
    QTest::addColumn<QString>("scanned");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("searchText");
    QTest::addColumn<QString>("current");
    // Job 12 exists in the open year, but the label names another year. The message appears and
    // the cursor stays on the first row, code 30.
    QTest::newRow("a label of another year")
        << "1402-12"
        << QStringList{"این برچسب مربوط به سال مالی 1402 است؛ برای دیدن این دستگاه با سال مالی 1402 وارد شوید"}
        << "" << "30";
    // The fixture ends at code 30, so 31 is the first code this year does not have.
    QTest::newRow("a code the year does not have")
        << "1403-31" << QStringList{"دستگاهی با کد 31 در سال مالی 1403 ثبت نشده است"} << ""
        << "30";
    // Enter after a search that is no label goes to the list, as before.
    QTest::newRow("a code without its year is a search") << "12" << QStringList{} << "12"
                                                         << "12";
    // "0912" is not taken as a year here. The text remains in the box as a search that finds
    // nothing, and there is no current job.
    QTest::newRow("a phone typed with a dash is a search") << "0912-1" << QStringList{} << "0912-1" << "";
}

void TestRegister::scanOfNoJobOfTheYear()
{
    QFETCH(QString, scanned);
    QFETCH(QStringList, shown);
    QFETCH(QString, searchText);
    QFETCH(QString, current);
    JobEnv env;
    JobRegister reg(env.ctx);
    openForScanning(env, reg, "DBGrid1");
    scanLabel(scanned, 0);
    QCOMPARE(env.messages.shown, shown);
    QCOMPARE(reg.findChild<QLineEdit*>("Edit1")->text(), searchText);
    QCOMPARE(currentCode(reg), current);
    // In all four cases the focus is on the list at the end, where it was before the scan.
    QCOMPARE(reg.focusWidget()->objectName(), QStringLiteral("DBGrid1"));
}

// With a dialog open the scan is typing for the dialog's field, like any
// keyboard's; the register behind it neither searches nor moves.
void TestRegister::scanGoesToAnOpenDialog()
{
    JobEnv env;
    JobRegister reg(env.ctx);
    // The list has the focus before the dialog opens, so keys that slipped through to the register
    // would move its cursor or fill its search box.
    openForScanning(env, reg, "DBGrid1");
    ModalDriver driver;
    QString typed;
    QString focusAfterEnter;
    driver.expect("FormAddTT", [&](QDialog& dialog) {
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The keyboard's keys reach the window that has the focus, which follows the activation a little later.
        QTRY_COMPARE(QGuiApplication::focusWindow(), dialog.windowHandle());
        // Edit2 is a plain field of the dialog. The label must arrive there character for
        // character, dash included.
        dialog.findChild<QWidget*>("Edit2")->setFocus();
        scanLabel(QStringLiteral("1403-12"), 0);
        // Read while the dialog is still open, since it is rejected two statements later and the
        // checks follow after that.
        typed = dialog.findChild<QLineEdit*>("Edit2")->text();
        focusAfterEnter = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
        dialog.reject();
    });
    click(reg, "SpeedButton1");
    QVERIFY(driver.done());
    QCOMPARE(driver.problems, QStringList());
    QCOMPARE(typed, QStringLiteral("1403-12"));
    // Enter went on to the next field, as it does when typed.
    QCOMPARE(focusAfterEnter, QStringLiteral("ComboBox1"));
    QCOMPARE(reg.findChild<QLineEdit*>("Edit1")->text(), QString());
    // The cursor is still on the first row: the scanned 12 did not select a job behind the dialog.
    QCOMPARE(currentCode(reg), QStringLiteral("30"));
    QCOMPARE(env.messages.shown, QStringList());
}

// The class above is declared in this .cpp, so its moc file is included at the end, after the full
// declaration.
QTEST_MAIN(TestRegister)
#include "tst_register.moc"
