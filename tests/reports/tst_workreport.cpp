/*
 * Tests the work report from the criteria dialog through the database read to the printed
 * document. Tests that need jobs put them into their own TestEnv, then either call the workreport
 * functions with a Criteria or fill in FormReportTamirat and click the button that opens
 * FormShowReportT. That click returns after the results have closed, so the ModalDriver callback
 * must be registered before it. Printing ends in a RecordingPreview, whose document is read back
 * as PDF text. Codes are sorted before they are compared, so these tests do not fix the row order.
 */
#include "core/solardate.h"
#include "data/sql.h"
#include "modaldriver.h"
#include "pdftext.h"
#include "recordingpreview.h"
#include "reports/ui/formreporttamirat.h"
#include "reports/ui/formshowreportt.h"
#include "reports/work/workreport.h"
#include "shoprows.h"
#include "testenv.h"
#include "typing.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Five jobs covering the steps: codes 101..105.
void addJobs(TestEnv& env)
{
    // dd, dt, dtv and db are the day keys that kinds 0, 1, 2 and 3 compare with the range. A key
    // of 0 lies below the ranges used here, so this job is not listed as returned.
    addJob(env, {{"code", 101},
                 {"customer", "علی"},
                 {"tamirkar_name", "رضا"},
                 {"dd", 14030801},
                 {"dt", 14030805},
                 {"dtv", 14030810},
                 {"db", 0},
                 {"status", "تسویه شده"},
                 {"price", 100000},
                 {"st_price", "100,000"},
                 {"mandeh", 0},
                 {"st_mandeh", "0"}});
    // The account name is empty but not null, which keeps the job in the report. It has no dtv, so
    // it must not turn up among the delivered jobs.
    addJob(env, {{"code", 102},
                 {"customer", "عباس"},
                 {"tamirkar_name", ""},
                 {"dd", 14030801},
                 {"dt", 14030806},
                 {"status", "بدهکار"},
                 {"price", 250000},
                 {"st_price", "250,000"},
                 {"mandeh", 50000},
                 {"st_mandeh", "50,000"}});
    // The code does not begin with 10, so typing that prefix separates this job from 101, 102 and
    // 105.
    addJob(env, {{"code", 113},
                 {"customer", "مریم"},
                 {"tamirkar_name", "رضا"},
                 {"dd", 14030802},
                 {"dt", 0},
                 {"db", 14030807},
                 {"status", "غیرقابل تعمیر"}});
    // The null account name leaves this job out. It is received on the same day as job 113, so the
    // one-day selection would show it if that rule were lost.
    addJob(env, {{"code", 104},
                 {"customer", "زهرا"},
                 {"tamirkar_name", QVariant()},
                 {"dd", 14030802},
                 {"status", "نامشخص"}});
    // Received in Mehr, so a range that covers Aban alone misses it. It is the only job here with
    // an empty status, and its customer name begins with that of job 101.
    addJob(
        env,
        {{"code", 105}, {"customer", "علیرضا"}, {"tamirkar_name", "سعید"}, {"dd", 14030720}, {"status", ""}});
}

// Shows the criteria dialog set to every job received in Mehr and Aban, whatever its status.
void pickMehrAndAban(FormReportTamirat& dialog)
{
    dialog.prepare();
    dialog.show();
    dialog.findChild<QLineEdit*>("SolarDatePicker1")->setText("1403/07/01");
    dialog.findChild<QLineEdit*>("SolarDatePicker2")->setText("1403/08/30");
    // Index 4 stands for all statuses. ComboBox1 stays unpicked, so the range applies to the
    // receipt date.
    dialog.findChild<QComboBox*>("ComboBox2")->setCurrentIndex(4);
}

QStringList codes(const workreport::Rows& rows)
{
    QStringList result;
    for (int r = 0; r < rows.size(); ++r)
        result << rows.text(r, workreport::Code).toString();
    // The order is that of text, not of numbers: "1205" would come before "201". Expected lists
    // have to be written the same way.
    result.sort();
    return result;
}

QStringList codes(TestEnv& env, const workreport::Criteria& criteria)
{
    // A read that was stopped returns no value. The marker keeps that apart from a finished read
    // that found nothing, which gives an empty list.
    const std::optional<workreport::Rows> rows = workreport::read(env.sql(), criteria);
    return rows ? codes(*rows) : QStringList{"(stopped)"};
}

} // namespace

class TestWorkReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void selection_data();
    void selection();
    void rangeProblems_data();
    void rangeProblems();
    void periodLine_data();
    void periodLine();
    void dialogMessages_data();
    void dialogMessages();
    void unpickedKindComparesReceiptDate();
    void printsRowsOfTheLiveSearch();
    void nameListsFilledFromTheJobs();
    void selectionUnderTheSearchRule_data();
    void selectionUnderTheSearchRule();
    void nameBoxesOfferNamesButKeepTheTypedText();
    void rowsAreWhatTheQueryGives();
    void readingReportsProgressAndStops();
    void stoppedReadingClosesTheResults();
};

void TestWorkReport::selection_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("expected");
    const QString all = workreport::kAllStatuses;
    QTest::newRow("received, whole month, null account name left out")
        << 0 << "14030801"
        << "14030830" << all << ""
        << ""
        << "" << QStringList{"101", "102", "113"};
    QTest::newRow("received, one day") << 0 << "14030802"
                                       << "14030802" << all << ""
                                       << ""
                                       << "" << QStringList{"113"};
    QTest::newRow("repaired: returned job (key 0) never listed") << 1 << "14030801"
                                                                 << "14030830" << all << ""
                                                                 << ""
                                                                 << "" << QStringList{"101", "102"};
    QTest::newRow("delivered: only the delivered job") << 2 << "14030801"
                                                       << "14030830" << all << ""
                                                       << ""
                                                       << "" << QStringList{"101"};
    QTest::newRow("returned") << 3 << "14030801"
                              << "14030830" << all << ""
                              << ""
                              << "" << QStringList{"113"};
    QTest::newRow("exact status") << 0 << "14030701"
                                  << "14030830"
                                  << "بدهکار"
                                  << ""
                                  << ""
                                  << "" << QStringList{"102"};
    // An empty status is compared as it stands and does not mean any status; kAllStatuses is there
    // for that.
    QTest::newRow("unchosen status lists empty statuses") << 0 << "14030701"
                                                          << "14030830"
                                                          << ""
                                                          << ""
                                                          << ""
                                                          << "" << QStringList{"105"};
    QTest::newRow("customer begins with, any account customer") << 0 << "14030701"
                                                                << "14030830" << all << "علی"
                                                                << ""
                                                                << "" << QStringList{"101", "105"};
    // The spaces around the typed name are trimmed before matching, otherwise رضا would not be
    // found.
    QTest::newRow("account customer begins with") << 0 << "14030701"
                                                  << "14030830" << all << ""
                                                  << " رض "
                                                  << "" << QStringList{"101", "113"};
    // Taken as a wildcard, the percent sign would list the four jobs 101, 102, 105 and 113. No
    // customer begins with one, so the list must be empty.
    QTest::newRow("typed wildcard matches itself") << 0 << "14030701"
                                                   << "14030830" << all << "%"
                                                   << ""
                                                   << "" << QStringList{};
    // The leading space is trimmed here too. Job 104 also begins with 10 but drops out for its
    // null account name.
    QTest::newRow("code begins with") << 0 << "14030701"
                                      << "14030830" << all << ""
                                      << ""
                                      << " 10" << QStringList{"101", "102", "105"};
}

void TestWorkReport::selection()
{
    QFETCH(int, kind);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, status);
    QFETCH(QString, customer);
    QFETCH(QString, account);
    QFETCH(QString, code);
    QFETCH(QStringList, expected);
    TestEnv env;
    addJobs(env);
    // The fields are filled by position, and those after kind are strings in this test, so a
    // swapped pair would still compile and search the wrong column.
    workreport::Criteria criteria{kind, from, to, status, customer, account, code};
    QCOMPARE(codes(env, criteria), expected);
}

void TestWorkReport::rangeProblems_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("problem");
    const QString unset = "لطفا تاریخ ابتدا و انتها را مشخص نمایید";
    QTest::newRow("both empty") << ""
                                << "" << unset;
    QTest::newRow("end empty") << "14030801"
                               << "" << unset;
    // Compared as plain text, 1403ab01 would come after 14030801 and give the other message.
    // Whether a date can be read must therefore be decided before the order is.
    QTest::newRow("unreadable") << "1403ab01"
                                << "14030801" << unset;
    QTest::newRow("end before start") << "14030802"
                                      << "14030801"
                                      << "تاریخ انتها باید از تاریخ ابتدا بزرگتر باشد";
    // A range of one day is allowed: an empty problem means the dates are accepted, although the
    // message for a reversed range speaks of a later end.
    QTest::newRow("same day") << "14030801"
                              << "14030801" << QString();
}

void TestWorkReport::rangeProblems()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, problem);
    QCOMPARE(workreport::rangeProblem(from, to), problem);
}

void TestWorkReport::periodLine_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("line");
    // The name is set apart (U+2068 ... U+2069): a Latin name ending in a dot keeps it.
    QTest::newRow("with account customer")
        << "رضا"
        << "کارکرد : \u2068رضا\u2069 از تاریخ: 1403/08/01 تا تاریخ: 1403/08/30";
    // The spaces around the name are trimmed before the isolate marks go on, so they do not end up
    // inside them.
    QTest::newRow("with a Latin account customer")
        << " Nour Co. "
        << "کارکرد : \u2068Nour Co.\u2069 از تاریخ: 1403/08/01 تا تاریخ: 1403/08/30";
    // Without a name there is no colon and there are no isolate marks, but the line still begins
    // with a space.
    QTest::newRow("without") << ""
                             << " کارکرد از تاریخ: 1403/08/01 تا تاریخ: 1403/08/30";
}

void TestWorkReport::periodLine()
{
    QFETCH(QString, account);
    QFETCH(QString, line);
    // The dates are passed as they are printed, with slashes, while Criteria and rangeProblem take
    // the eight-digit keys.
    QCOMPARE(workreport::periodLine({"1403/08/01", "1403/08/30", account}), line);
}

void TestWorkReport::dialogMessages_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("opened");
    QTest::newRow("no dates") << ""
                              << "" << QStringList{"لطفا تاریخ ابتدا و انتها را مشخص نمایید"} << 0;
    QTest::newRow("end before start")
        << "1403/08/10"
        << "1403/08/01" << QStringList{"تاریخ انتها باید از تاریخ ابتدا بزرگتر باشد"} << 0;
    QTest::newRow("same day") << "1403/08/01"
                              << "1403/08/01" << QStringList{} << 1;
    // The boxes want the slashed form. These are the digits of a valid key, yet the dialog treats
    // them as no date at all.
    QTest::newRow("digits without slashes")
        << "14030801"
        << "14030830" << QStringList{"لطفا تاریخ ابتدا و انتها را مشخص نمایید"} << 0;
}

void TestWorkReport::dialogMessages()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, messages);
    QFETCH(int, opened);
    TestEnv env;
    FormReportTamirat dialog(env.ctx);
    int shown = 0;
    // Results that open where none are expected are out of turn and noted.
    ModalDriver driver;
    // Runs once or not at all, as opened is 0 or 1. The callback rejects the results so that the
    // click below can return.
    for (int expected = 0; expected < opened; ++expected)
        driver.expect("FormShowReportT", [&shown](QDialog& results) {
            ++shown;
            results.reject();
        });
    dialog.prepare();
    dialog.show();
    dialog.findChild<QLineEdit*>("SolarDatePicker1")->setText(from);
    dialog.findChild<QLineEdit*>("SolarDatePicker2")->setText(to);
    dialog.findChild<QPushButton*>("SpeedButton5")->click();
    // Compares the whole list, so a second message after the right one would fail as well.
    QCOMPARE(env.messages.shown, messages);
    QCOMPARE(shown, opened);
    QCOMPARE(driver.problems, QStringList());
    // A date that names no day leaves no key behind.
    QCOMPARE(env.state.ReportFromKey, solar::isValid(from) ? QString(from).remove('/') : QString());
    QCOMPARE(env.state.ReportToKey, solar::isValid(to) ? QString(to).remove('/') : QString());
}

void TestWorkReport::unpickedKindComparesReceiptDate()
{
    // Declared before the dialog, which works on env.ctx, so that it is destroyed after the
    // dialog.
    TestEnv env;
    addJobs(env);
    FormReportTamirat dialog(env.ctx);
    dialog.prepare();
    dialog.show();
    for (const char* name : {"ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4"})
        QCOMPARE(dialog.findChild<QComboBox*>(name)->currentText(), QString());
    dialog.findChild<QComboBox*>("ComboBox2")->setCurrentIndex(4);
    // Job 113 has this day in dd alone: its dt is 0 and its db is 14030807. Comparing another date
    // field would leave the list empty.
    dialog.findChild<QLineEdit*>("SolarDatePicker1")->setText("1403/08/02");
    dialog.findChild<QLineEdit*>("SolarDatePicker2")->setText("1403/08/02");
    QStringList listed;
    ModalDriver driver;
    driver.expect("FormShowReportT", [&](QDialog& results) {
        // The codes are copied while the results are open, for the comparison after the click.
        listed = codes(dialog.results().rows());
        results.reject();
    });
    dialog.findChild<QPushButton*>("SpeedButton5")->click();
    QVERIFY(driver.done());
    QCOMPARE(listed, QStringList{"113"});
}

void TestWorkReport::printsRowsOfTheLiveSearch()
{
    TestEnv env;
    addJobs(env);
    FormReportTamirat dialog(env.ctx);
    pickMehrAndAban(dialog);
    RecordingPreview preview;
    // results() gives the dialog that the click will show later, so a preview set now is the one
    // its print button uses.
    FormShowReportT& results = dialog.results();
    results.setPreview(&preview);
    // No row count can be -1, so the comparison after the click fails if the callback never got
    // past the preview.
    int rowsAfterPreview = -1;
    ModalDriver driver;
    driver.expect("FormShowReportT", [&](QDialog&) {
        FormShowReportT& shown = dialog.results();
        // Jobs 101, 102, 105 and 113; job 104 has no account name.
        QCOMPARE(shown.rows().size(), 4);
        auto* search = shown.findChild<QLineEdit*>("Edit1");
        // The search follows each key: "10" drops job 113, and the added 2 makes it "102", which
        // leaves one row.
        QTest::keyClicks(search, "10");
        QCOMPARE(shown.rows().size(), 3);
        QTest::keyClick(search, Qt::Key_2);
        QCOMPARE(shown.rows().size(), 1);
        // Emptying the box must bring back the full list, not just widen the last search.
        search->selectAll();
        QTest::keyClick(search, Qt::Key_Backspace);
        QCOMPARE(shown.rows().size(), 4);
        // Narrows the list to three rows again, so the printed document can be told apart from the
        // four rows of the criteria.
        QTest::keyClicks(search, "10");
        shown.findChild<QPushButton*>("SpeedButton1")->click();
        // Back from the preview the grid shows every row of the criteria; the search text stays.
        rowsAfterPreview = shown.rows().size();
        QCOMPARE(search->text(), QString("10"));
        shown.reject();
    });
    dialog.findChild<QPushButton*>("SpeedButton5")->click();
    QVERIFY(driver.done());
    QCOMPARE(driver.problems, QStringList());
    QCOMPARE(rowsAfterPreview, 4);
    QCOMPARE(preview.documents.size(), 1);
    QCOMPARE(preview.zooms.first(), 100);
    // The totals cover the printed rows: 100,000 + 250,000 = 350,000 for the price and 0 + 50,000
    // for the remainder, as job 105 has no amounts.
    const QString text = pdftext::text(preview.documents.first());
    for (const char* expected :
         {"گزارش کارکرد", "کارکرد از تاریخ: 1403/07/01 تا تاریخ: 1403/08/30", "کد دستگاه", "تاریخ برگشت",
          "رضا - علی", "عباس", "علیرضا", "101", "102", "105", "350,000 تومان", "50,000 تومان",
          "جمع کل:", "صفحه 1 از 1", "تاریخ چاپ: 1403/08/18"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)),
                 qPrintable(QString::fromUtf8(expected) + " missing from:\n" + text));
    QVERIFY2(!text.contains("مریم") && !text.contains("113"), qPrintable(text));
    QCOMPARE(preview.documents.first().rowCount, 3);
    // A4 in landscape, in millimetres.
    QCOMPARE(preview.documents.first().page.sizeMm(), QSizeF(297, 210));
}

void TestWorkReport::nameListsFilledFromTheJobs()
{
    TestEnv env;
    addJobs(env);
    // Trimmed, this is the name of job 101 again. The expected count of 2 means that names which
    // become equal by trimming are both kept.
    addJob(env, {{"code", 106}, {"customer", " علی "}});
    // A name of nothing but spaces must not become an empty entry in the list.
    addJob(env, {{"code", 107}, {"customer", "  "}});
    // The accounts are added in the reverse of the expected order, so a list that followed their
    // insertion would fail.
    addAccount(env, AccountRow("سعید"));
    addAccount(env, AccountRow("رضا"));
    FormReportTamirat dialog(env.ctx);
    dialog.prepare();
    auto items = [](QComboBox* list) {
        QStringList result;
        for (int i = 0; i < list->count(); ++i)
            result << list->itemText(i);
        return result;
    };
    const QStringList customers = items(dialog.findChild<QComboBox*>("ComboBox3"));
    QCOMPARE(customers.count("علی"), 2);
    // The five names from addJobs and the spaced علی; the blank one is missing.
    QCOMPARE(customers.size(), 6);
    QCOMPARE(items(dialog.findChild<QComboBox*>("ComboBox4")), (QStringList{"رضا", "سعید"}));
}

void TestWorkReport::selectionUnderTheSearchRule_data()
{
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("Persian letters find both spellings") << "علی"
                                                         << ""
                                                         << "" << QStringList{"201", "202"};
    // Here the typed kaf is the Arabic one, while job 202 stores the Persian letter. The rule has
    // to work in both directions and for the account name as well as the customer.
    QTest::newRow("Arabic letters find both spellings") << ""
                                                        << "كر"
                                                        << "" << QStringList{"201", "202"};
    // Job 202 has U+200C where the space is typed. Job 201 has a real space there but goes on with
    // another letter, so it does not match.
    QTest::newRow("space finds a non-joiner") << "علي ا"
                                              << ""
                                              << "" << QStringList{"202"};
    QTest::newRow("diacritics ignored") << "محمد"
                                        << ""
                                        << "" << QStringList{"203"};
    // Typed with a final heh, stored with a teh marbuta.
    QTest::newRow("teh marbuta") << "فاطمه"
                                 << ""
                                 << "" << QStringList{"1205"};
    QTest::newRow("code in Persian digits") << ""
                                            << ""
                                            << "۱۲" << QStringList{"1205"};
    QTest::newRow("code in Arabic-Indic digits") << ""
                                                 << ""
                                                 << "٢٠" << QStringList{"201", "202", "203"};
    // The length of 7 bytes is needed: three letters of two bytes each and the NUL. Without it the
    // text would end at the NUL, and the two letters left would find the same jobs without testing
    // anything.
    QTest::newRow("a NUL inside is dropped") << QString::fromUtf8("عل\0ی", 7) << ""
                                             << "" << QStringList{"201", "202"};
    // The expected list is empty and not "(stopped)", so an overlong text has to go through the
    // read as an ordinary search without a match.
    QTest::newRow("a 30,000-character name paste") << QString(30000, QChar(0x0639)) << ""
                                                   << "" << QStringList{};
    QTest::newRow("a 30,000-character code paste") << ""
                                                   << "" << QString(30000, QLatin1Char('1')) << QStringList{};
}

void TestWorkReport::selectionUnderTheSearchRule()
{
    QFETCH(QString, customer);
    QFETCH(QString, account);
    QFETCH(QString, code);
    QFETCH(QStringList, expected);
    TestEnv env;
    // The four jobs share one receipt day, so the range lets them all through and the typed texts
    // alone decide. Jobs 201 and 202 hold like names in Arabic and Persian spelling.
    addJob(env, {{"code", 201}, {"customer", "علي رضايي"}, {"tamirkar_name", "كريم"}, {"dd", 14030801}});
    addJob(env, {{"code", 202}, {"customer", "علی\u200Cاکبر"}, {"tamirkar_name", "کریم"}, {"dd", 14030801}});
    addJob(env, {{"code", 203}, {"customer", "مُحَمَّد"}, {"tamirkar_name", ""}, {"dd", 14030801}});
    addJob(env, {{"code", 1205}, {"customer", "فاطمة"}, {"tamirkar_name", ""}, {"dd", 14030801}});
    workreport::Criteria criteria{0,        "14030801", "14030801", workreport::kAllStatuses,
                                  customer, account,    code};
    QCOMPARE(codes(env, criteria), expected);
}

// Typing the beginning of a name must leave exactly that beginning in the box
// (the report covers every name beginning with it), while the matching names
// are offered, found by the search rule.
void TestWorkReport::nameBoxesOfferNamesButKeepTheTypedText()
{
    TestEnv env;
    addJobs(env);
    FormReportTamirat dialog(env.ctx);
    dialog.prepare();
    dialog.show();
    // Focus is set next, and a window that is not yet on screen may not take it.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* customers = dialog.findChild<QComboBox*>("ComboBox3");
    customers->setFocus();
    // Typed with the Arabic yeh while the jobs hold the Persian one. The names must be found all
    // the same, but the box must not be respelled to match them.
    typeKeys(customers->lineEdit(), QStringLiteral("علي"));
    QCOMPARE(customers->lineEdit()->text(), QStringLiteral("علي"));
    QCOMPARE(customers->completer()->completionCount(), 2); // علی, علیرضا
    // Sent to whichever widget has the focus at this point. Return must neither accept the first
    // suggestion nor complete the text.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(customers->lineEdit()->text(), QStringLiteral("علي"));
    // Retried for a while, because the focus may move only after further events are handled.
    QTRY_COMPARE(QApplication::focusWidget(), dialog.findChild<QComboBox*>("ComboBox4"));
}

namespace {

// Jobs that trip a packed store: names with spaces around them, an account
// customer with a walk-in customer's name, absent texts and numbers, an
// overpaid job, sums past 32 bits, a job without a code; and a job outside the
// range and one without an account name, which the report leaves out.
void addTrickyJobs(TestEnv& env)
{
    addJob(env, {{"code", 7},
                 {"customer", "  علی رضایی  "},
                 {"tamirkar_name", ""},
                 {"devicename", " گوشی "},
                 {"date_daryaft", "1403/08/01"},
                 {"dd", 14030801},
                 {"date_tamir", "1403/08/02"},
                 {"status", "تسویه شده"},
                 {"price", 1000},
                 {"st_price", " 1,000 "},
                 {"mandeh", -500},
                 {"st_mandeh", "-500"}});
    // Customer and account share one name that must still print twice. The price is above
    // 4,294,967,295 and the remainder above 2,147,483,647, so 32-bit storage would lose them even
    // before they are added up.
    addJob(env, {{"code", 8},
                 {"customer", "علی رضایی"},
                 {"tamirkar_name", "علی رضایی"},
                 {"date_daryaft", "1403/08/03"},
                 {"dd", 14030803},
                 {"date_tahvil", "1403/08/09"},
                 {"date_bargasht", ""},
                 {"status", "بدهکار"},
                 {"price", Q_INT64_C(5000000000)},
                 {"st_price", "5,000,000,000"},
                 {"mandeh", Q_INT64_C(3000000000)},
                 {"st_mandeh", "3,000,000,000"}});
    // There is no code, no price and no date text here, so the absent values have to come back
    // just as columnText reads them.
    addJob(env, {{"customer", "x"}, {"tamirkar_name", " همکار "}, {"dd", 14030830}});
    addJob(env, {{"code", 10}, {"customer", "بیرون"}, {"tamirkar_name", ""}, {"dd", 14030901}});
    addJob(env, {{"code", 11}, {"customer", "بی حساب"}, {"dd", 14030810}});
}

// The order must be that of workreport::Column, because the test uses the enum values as positions
// in the cells read through this list. A name too many does not compile, but a missing one would
// leave a null pointer at the end.
const char* const kColumnNames[workreport::kColumnCount] = {
    "code",     "date_daryaft", "date_tamir", "date_tahvil", "date_bargasht", "tamirkar_name",
    "customer", "devicename",   "st_price",   "st_mandeh",   "status"};

// A row's texts joined, to compare rows whatever order they came in.
QString joined(const QStringList& cells)
{
    // Empty cells keep their separators, so a text that slips into the neighbouring column makes
    // the rows differ.
    return cells.join(QLatin1Char('|'));
}

} // namespace

// The packed rows must give back every text and sum the database holds, as a
// plain read of every column does; the printed rows take the same texts.
void TestWorkReport::rowsAreWhatTheQueryGives()
{
    TestEnv env;
    addTrickyJobs(env);
    workreport::Criteria criteria{0, "14030801", "14030830", workreport::kAllStatuses, "", "", ""};
    const std::optional<workreport::Rows> rows = workreport::read(env.sql(), criteria);
    QVERIFY(rows);

    // Repeats the range and the two null rules in plain SQL, so the expected values do not pass
    // through workreport::read.
    QSqlQuery plain = env.exec("select * from TableTamirat where dd between 14030801 and 14030830"
                               " and customer is not null and tamirkar_name is not null");
    QStringList expected, expectedPrinted;
    qint64 priceSum = 0, mandehSum = 0;
    while (plain.next()) {
        QStringList cells;
        for (const char* name : kColumnNames)
            cells << columnText(plain, name);
        expected << joined(cells);
        // The seven texts that are printed unchanged. The names are checked apart because the
        // report joins them, and the device name and status are not in the printed row.
        expectedPrinted << joined({cells.at(workreport::Code), cells.at(workreport::Received),
                                   cells.at(workreport::Repaired), cells.at(workreport::Delivered),
                                   cells.at(workreport::Returned), cells.at(workreport::PriceText),
                                   cells.at(workreport::MandehText)});
        priceSum += columnInt(plain, "price");
        mandehSum += columnInt(plain, "mandeh");
    }
    // The jobs with codes 7 and 8 and the one without a code; code 10 lies after the range and
    // code 11 has a null account name.
    QCOMPARE(expected.size(), 3);

    QStringList got, printed, printedNames;
    const report::Table table = workreport::document(*rows, {}).table;
    QCOMPARE(table.rowCount, rows->size());
    for (int r = 0; r < rows->size(); ++r) {
        QStringList cells;
        for (int c = 0; c < workreport::kColumnCount; ++c)
            cells << rows->text(r, workreport::Column(c)).toString();
        got << joined(cells);
        QStringList printedCells = table.row(r);
        // The running number comes first and follows the row's position, so it is checked and
        // removed before the rows are sorted.
        QCOMPARE(printedCells.takeFirst(), QString::number(r + 1));
        // With the number gone, the code is at 0 and the joined name at 1. Taking the name out
        // leaves the cells in the order of expectedPrinted.
        printedNames << printedCells.takeAt(1);
        printed << joined(printedCells);
    }
    expected.sort();
    got.sort();
    QCOMPARE(got, expected);
    expectedPrinted.sort();
    printed.sort();
    QCOMPARE(printed, expectedPrinted);
    // The account customer, then the walk-in customer, each set apart (a Latin
    // name also left to right); a walk-in alone.
    QStringList names{"\u2068علی رضایی\u2069", "\u2068علی رضایی\u2069 - \u2068علی رضایی\u2069",
                      "\u2068همکار\u2069 - \u2068\u2066x\u2069\u2069"};
    names.sort();
    printedNames.sort();
    QCOMPARE(printedNames, names);
    QCOMPARE(rows->priceSum(), priceSum);
    QCOMPARE(rows->mandehSum(), mandehSum);
    // 1,000 + 5,000,000,000. The fixed figure guards against both sums above being cut short in
    // the same way.
    QCOMPARE(rows->priceSum(), Q_INT64_C(5000001000));
}

void TestWorkReport::readingReportsProgressAndStops()
{
    TestEnv env;
    // Makes codes 1 to 9000 in one statement. The account name is empty rather than null,
    // otherwise the report would leave the rows out.
    env.exec(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 9000)"
        " insert into TableTamirat(code, customer, tamirkar_name, dd) select i, 'م', '', 14030815 from n");
    workreport::Criteria criteria{0, "14030801", "14030830", workreport::kAllStatuses, "", "", ""};
    QList<int> told;
    const auto tell = [&told](int stopAt) {
        // told is shared by reference, but stopAt must be copied: the parameter is gone by the
        // time the returned callback runs. The callback also refuses a total other than 0, since
        // the read does not know the row count beforehand.
        return [&told, stopAt](int done, int total) {
            told << done;
            return total == 0 && done != stopAt;
        };
    };
    // No count is ever -1, so this read runs to its end.
    const std::optional<workreport::Rows> all = workreport::read(env.sql(), criteria, tell(-1));
    QVERIFY(all);
    QCOMPARE(all->size(), 9000);
    // Progress is told before the first row and then every 4096 rows; the end at 9000 brings no
    // further call.
    QCOMPARE(told, (QList<int>{0, 4096, 8192}));

    told.clear();
    // Rows already read are not handed out: a stopped read gives no value rather than a shorter
    // list.
    QVERIFY(!workreport::read(env.sql(), criteria, tell(4096)));
    QCOMPARE(told, (QList<int>{0, 4096}));
    told.clear();
    // The call at 0 can already refuse, before a row is read.
    QVERIFY(!workreport::read(env.sql(), criteria, tell(0)));
    QCOMPARE(told, QList<int>{0});
}

// Stopping the reading takes the clerk back to the criteria, with no rows left to print.
void TestWorkReport::stoppedReadingClosesTheResults()
{
    TestEnv env;
    addJobs(env);
    FormReportTamirat dialog(env.ctx);
    pickMehrAndAban(dialog);
    bool stop = false;
    // Takes a function that makes the progress callback. Both lambdas refer to stop, so changing
    // it later affects the readings that follow.
    dialog.results().setReadingProgress([&stop] { return [&stop](int, int) { return !stop; }; });
    int rowsShown = -1;
    ModalDriver driver;
    driver.expect("FormShowReportT", [&](QDialog&) {
        FormShowReportT& results = dialog.results();
        // Taken while stop is still false, which shows that the first reading went through and
        // that the rows vanish because of the second.
        rowsShown = results.rows().size();
        stop = true;
        // The typed key starts a new reading, which the callback now refuses.
        QTest::keyClicks(results.findChild<QLineEdit*>("Edit1"), "1");
        QCOMPARE(results.rows().size(), 0);
        // The dialog has to close by itself, so this callback does not reject it. The wait allows
        // for a close that comes after the key has been handled.
        QTRY_VERIFY(!results.isVisible());
    });
    dialog.findChild<QPushButton*>("SpeedButton5")->click();
    QVERIFY(driver.done());
    QCOMPARE(driver.problems, QStringList());
    QCOMPARE(rowsShown, 4);
    QVERIFY(dialog.isVisible());
    // Stopping is the clerk's own choice and must not bring up a message.
    QVERIFY(env.messages.shown.isEmpty());
}

// As the class is declared in a .cpp, the moc output must follow it here for the Q_OBJECT members
// to link.
QTEST_MAIN(TestWorkReport)
#include "tst_workreport.moc"
