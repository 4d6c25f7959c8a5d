#pragma once

#include "core/smsdeliver.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// What became of a text a customer sent.
enum class InboxState {
    New,       // whole, not looked at yet
    Answered,  // the job's state went back through the outbox
    Stranger,  // a job code from a number that is not the job's
    Limited,   // the sender had enough answers this hour
    Automatic, // an operator's or a machine's text: never answered
    NoJob,     // a code no job of the year has
    Kept,      // not a code, or answering is off: for the staff to read
};

// When a text was read: the stamp the hourly limit counts by, and the shop's date and time.
struct ReceivedAt
{
    QDateTime utc;
    QString solarDate; // "yyyy/mm/dd"
    QString time;      // "hh:mm:ss"
};

struct ReceivedText
{
    qint64 id = 0;
    QString sender;
    QString senderKey; // the number without its country code or 0
    bool automatic = false;
    QString body;
    QString solarDate;
    QString time;
    InboxState state = InboxState::New;
    QString jobCode;
    qint64 answerId = 0; // the outbox row of the answer, 0 when none
    bool seen = false;
};

// The texts the modem received, in the common file beside the outbox. Every
// operation throws DbError when the database fails.
class Inbox
{
public:
    explicit Inbox(QSqlDatabase db) : m_db(std::move(db)) {}

    // Keeps one PDU read from the SIM, once however often it is read; the
    // parts of a concatenated text become one text when the last is in.
    void keep(const QString& pduHex, const pdu::Deliver& message, const ReceivedAt& when);
    // Whole texts not looked at yet, oldest first.
    QList<ReceivedText> unhandled() const;
    // Sets the outcome of a new text; false when it was no longer new (it was handled already).
    bool settle(qint64 id, InboxState state, const QString& jobCode = QString(), qint64 answerId = 0);
    // Answers sent to this sender since `since`.
    int answersSince(const QString& senderKey, const QDateTime& since) const;

    // Newest first.
    QList<ReceivedText> list() const;
    // Texts kept for the staff that nobody has looked at yet.
    int unseenKept() const;
    void markKeptSeen();

    bool answering() const;
    void setAnswering(bool on);

private:
    void joinParts(const pdu::Deliver& message, const ReceivedAt& when);

    QSqlDatabase m_db;
};

QString inboxStateKey(InboxState state);
