#pragma once

#include "core/statusreport.h"
#include "sms/smssubject.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// A text the program decided to send, as the screen that decided it knows it.
struct SmsDraft
{
    QString fiscalYear;
    QString jobId;
    QString jobCode;
    QString step; // one of the SmsStep keys
    QString phone;
    QString body;
    QString user;
    QString solarDate; // "yyyy/mm/dd"
    QString time;      // "hh:mm:ss"
};

enum class SmsState { Waiting, Sending, Sent, Delivered, Failed };

struct SmsRecord
{
    qint64 id = 0;
    QString jobCode;
    QString step;
    QString phone;
    QString body;
    QString user;
    QString solarDate;
    QString time;
    SmsState state = SmsState::Waiting;
    int tries = 0;
    QString answer;
    int reference = -1; // shared by the parts of one text; kept across tries
    int partsSent = 0;  // parts the modem has taken in the current try
};

struct SmsFilter
{
    std::optional<SmsState> state;
    int fromKey = 0; // date keys yyyymmdd; 0 leaves that end open
    int toKey = 0;
};

struct SmsCounts
{
    int waiting = 0; // waiting or being sent
    int failed = 0;
};

// Every text the program decided to send and what became of it, in the common
// file. The sender and the SMS log are its only writers besides the screens'
// new texts. Every operation throws DbError when the database fails.
class Outbox
{
public:
    explicit Outbox(QSqlDatabase db) : m_db(std::move(db)) {}

    qint64 add(const SmsDraft& draft);

    // The oldest waiting text whose time has come.
    std::optional<SmsRecord> nextDue(const QDateTime& now) const;
    // A new try begins: the parts the modem took in a try that was cut short
    // by a stopped program stay taken, so only the rest goes again. False when
    // the text is no longer waiting: another counter on the same data took it
    // between nextDue() and here, and it must not go twice.
    // On a server the text stays this connection's until endTry() or until the
    // connection ends, so no other counter takes it for one cut short.
    bool beginTry(qint64 id, quint8 reference);
    // The modem is done with the text, whatever came of it; it may be tried again.
    void endTry(qint64 id);
    void recordPart(qint64 id, int part, int networkReference);
    void markSent(qint64 id, const QString& answer);
    // A failed try: the text waits until `nextTry`; the parts the modem did
    // take stay taken, and the rest goes then under the same reference.
    void markRetry(qint64 id, const QString& answer, const QDateTime& nextTry);
    void markFailed(qint64 id, const QString& answer);
    // Why waiting texts are not going out; they stay waiting.
    void noteWaitingReason(const QString& reason);
    // Texts a stopped program left in the middle of sending wait again, due at once.
    // On a server, texts another running counter is sending are left to it.
    int recoverInterrupted(const QString& reason);

    // Ties a delivery report to the part it reports on; false when none matches.
    bool applyReport(const pdu::StatusReport& report);

    QList<SmsRecord> list(const SmsFilter& filter) const;
    SmsRecord record(qint64 id) const;
    void resend(qint64 id);
    void remove(qint64 id);
    SmsCounts counts() const;
    // Failed texts the user has not been told of yet; each is returned once.
    QList<SmsRecord> takeUntoldFailures();

private:
    QSqlDatabase m_db;
};

QString smsStateKey(SmsState state);
std::optional<SmsState> smsStateFromKey(const QString& key);
