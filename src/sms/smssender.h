#pragma once

#include "sms/modem.h"

#include <QDateTime>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <optional>

class Database;
class ModemWorker;
class Clock;
struct SmsRecord;

struct SmsTiming
{
    int quietSeconds = 60; // the port closes after this long without work
    int tickMs = 1000;     // how often the outbox and the modem are looked at
    int inboxSeconds = 60; // with answering on, how often the modem's stored texts are read
};

// Sends the outbox in order through the modem worker, one part at a time,
// recording each part the modem takes before the next goes, so that a program
// stopped in the middle sends again at most the one part it had not recorded.
// Failed tries wait by the retry policy; with no port chosen nothing is opened
// and the texts wait with the reason. With answering on, it also reads the
// texts customers send, keeps each before it is deleted from the modem, and
// answers them through the outbox; the port then stays open. Lives on the
// windows' thread: it only touches the database and hands the modem work to
// the worker.
class SmsSender : public QObject
{
    Q_OBJECT
public:
    SmsSender(Database& db, const Clock& clock, const SmsTiming& timing = {},
              const Modem::Timeouts& timeouts = {});
    ~SmsSender() override;

    // Texts a stopped program left half-sent wait again (once per run), then sending begins.
    void start();
    // Looks for work now rather than at the next tick: a new text, new settings, a clock moved on.
    void tick();
    bool isBusy() const { return m_current.has_value(); }
    // Asks the modem on `device` who it is, after the part being sent; the
    // windows keep painting meanwhile.
    std::optional<ModemIdentity> identify(const QString& device, qint32 speed);

Q_SIGNALS:
    void outboxChanged();

private:
    struct Link
    {
        QString device;
        qint32 speed = 0;
    };
    struct Current
    {
        qint64 id = 0;
        QStringList hex;
        QList<int> tpduLengths;
        Link link;
    };
    struct PartOutcome
    {
        qint64 id;
        int part;
        int result;
        int reference;
        QString answer;
    };

    std::optional<Link> linkFromSettings() const;
    void begin(const SmsRecord& record, const Link& link);
    void sendPart(int part);
    void onPartDone(qint64 id, int part, int result, int reference, const QString& answer);
    void record(const PartOutcome& outcome);
    void onStatusReports(const QStringList& pdus);
    void readInbox(const Link& link, const QDateTime& now);
    void onStoredRead(const QList<int>& indexes, const QStringList& pdus);
    void closePort();

    Database& m_db;
    const Clock& m_clock;
    SmsTiming m_timing;
    QThread m_thread;
    ModemWorker* m_worker;
    QTimer m_timer;
    bool m_recovered = false;
    bool m_portOpen = false;
    QDateTime m_lastActivity;
    QDateTime m_holdUntil; // after a lost link the queue waits with the failed text
    std::optional<Current> m_current;
    QList<PartOutcome> m_unrecorded; // answers that came while the database was closed
    QStringList m_unappliedReports;
    QDateTime m_lastInboxRead;
};
