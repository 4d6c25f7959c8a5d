#include "sms/smssender.h"

#include "core/clock.h"
#include "core/pdu.h"
#include "core/smsdeliver.h"
#include "core/solardate.h"
#include "core/statusreport.h"
#include "data/database.h"
#include "data/fiscalyears.h"
#include "data/shopsettings.h"
#include "data/sql.h"
#include "sms/inbox.h"
#include "sms/inboxresponder.h"
#include "sms/modemworker.h"
#include "sms/outbox.h"
#include "sms/retrypolicy.h"
#include "sms/serialports.h"

#include <QDebug>
#include <QEventLoop>
#include <QFileInfo>
#include <QRandomGenerator>
#include <utility>

namespace {

QString noModem()
{
    return QStringLiteral("مودم در تنظیمات تعیین نشده است");
}

QString cutShort()
{
    return QStringLiteral("برنامه در میانه ارسال بسته شد؛ ادامه ارسال");
}

QString undeliverable()
{
    return QStringLiteral("شماره یا متن پیامک قابل ارسال نیست");
}

ReceivedAt receivedAt(const QDateTime& now)
{
    const QDateTime local = now.toLocalTime();
    return ReceivedAt{now.toUTC(), solar::text(local.date()), local.toString(QStringLiteral("HH:mm:ss"))};
}

} // namespace

SmsSender::SmsSender(Database& db, const Clock& clock, const SmsTiming& timing,
                     const Modem::Timeouts& timeouts)
    : m_db(db), m_clock(clock), m_timing(timing), m_worker(new ModemWorker(timeouts))
{
    m_thread.setObjectName(QStringLiteral("modem"));
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &ModemWorker::partDone, this, &SmsSender::onPartDone);
    connect(m_worker, &ModemWorker::statusReports, this, &SmsSender::onStatusReports);
    connect(m_worker, &ModemWorker::storedRead, this, &SmsSender::onStoredRead);
    m_timer.setInterval(m_timing.tickMs);
    connect(&m_timer, &QTimer::timeout, this, &SmsSender::tick);
    m_thread.start();
}

SmsSender::~SmsSender()
{
    m_timer.stop();
    QMetaObject::invokeMethod(m_worker, &ModemWorker::close, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void SmsSender::start()
{
    m_timer.start();
    tick();
}

void SmsSender::tick()
{
    if (!m_db.isOpen())
        return;
    try {
        Outbox outbox(m_db.handle());
        if (!m_recovered) {
            outbox.recoverInterrupted(cutShort());
            m_recovered = true;
        }
        for (const PartOutcome& outcome : std::exchange(m_unrecorded, {}))
            record(outcome);
        if (!m_unappliedReports.isEmpty())
            onStatusReports(std::exchange(m_unappliedReports, {}));
        if (m_current)
            return;
        const QDateTime now = m_clock.now();
        const std::optional<Link> link = linkFromSettings();
        if (!link) {
            closePort();
            outbox.noteWaitingReason(noModem());
            return;
        }
        // On a server every counter reads the shop's one port setting, but the
        // modem hangs on one machine only: the others leave the texts to it
        // rather than spend their tries on a port they do not have.
        if (m_db.onServer() && !QFileInfo::exists(link->device)) {
            closePort();
            return;
        }
        const bool answering = Inbox(m_db.handle()).answering();
        if (answering)
            readInbox(*link, now);
        const std::optional<SmsRecord> due =
            m_holdUntil.isValid() && now < m_holdUntil ? std::nullopt : outbox.nextDue(now);
        if (due) {
            begin(*due, *link);
            return;
        }
        if (m_portOpen && !answering && m_lastActivity.secsTo(now) >= m_timing.quietSeconds)
            closePort();
        else if (m_portOpen)
            QMetaObject::invokeMethod(m_worker, &ModemWorker::poll, Qt::QueuedConnection);
    } catch (const DbError& error) {
        qWarning() << "sms outbox:" << error.what();
    }
}

// Texts kept but not answered yet (a stop came in between) are answered
// first; the modem's storage is read now and then, and whenever it says a
// new text came.
void SmsSender::readInbox(const Link& link, const QDateTime& now)
{
    if (InboxResponder(m_db.handle(), fiscalyears::openYear(m_db.handle())).handleNew(receivedAt(now)) > 0)
        Q_EMIT outboxChanged();
    if (m_portOpen && m_lastInboxRead.isValid() && m_lastInboxRead.secsTo(now) < m_timing.inboxSeconds)
        return;
    m_lastInboxRead = now;
    m_portOpen = true;
    m_lastActivity = now;
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, link] { worker->readStored(link.device, link.speed); },
        Qt::QueuedConnection);
}

// Each text is in the database before the modem is told to delete it: a
// stop in between reads it again, and keeping it again changes nothing.
void SmsSender::onStoredRead(const QList<int>& indexes, const QStringList& pdus)
{
    if (!m_db.isOpen())
        return; // still in the modem; the next reading brings them
    QList<int> kept;
    try {
        Inbox inbox(m_db.handle());
        Outbox outbox(m_db.handle());
        const ReceivedAt now = receivedAt(m_clock.now());
        for (int i = 0; i < pdus.size(); ++i) {
            if (const std::optional<pdu::Deliver> message = pdu::decodeDeliver(pdus[i]))
                inbox.keep(pdus[i], *message, now);
            else if (const std::optional<pdu::StatusReport> report = pdu::decodeStatusReport(pdus[i]))
                outbox.applyReport(*report);
            else
                qWarning() << "sms: a stored message that is no text, deleted:" << pdus[i];
            kept << indexes.value(i);
        }
        InboxResponder(m_db.handle(), fiscalyears::openYear(m_db.handle())).handleNew(now);
    } catch (const DbError& error) {
        qWarning() << "sms inbox:" << error.what();
    }
    if (!kept.isEmpty()) {
        QMetaObject::invokeMethod(
            m_worker, [worker = m_worker, kept] { worker->deleteStored(kept); }, Qt::QueuedConnection);
    }
    Q_EMIT outboxChanged();
    tick();
}

std::optional<SmsSender::Link> SmsSender::linkFromSettings() const
{
    const std::optional<ShopSettings> settings = loadShopSettings(m_db.handle());
    if (!settings || settings->port.trimmed().isEmpty())
        return std::nullopt;
    bool isNumber = false;
    const qint32 speed = settings->speed.trimmed().toInt(&isNumber);
    if (!isNumber || speed <= 0)
        return std::nullopt;
    return Link{serialports::device(settings->port), speed};
}

void SmsSender::begin(const SmsRecord& due, const Link& link)
{
    Outbox outbox(m_db.handle());
    if (!outbox.beginTry(due.id, quint8(QRandomGenerator::global()->bounded(256))))
        return; // another counter sends it; the next tick takes the next text
    const SmsRecord started = outbox.record(due.id);
    const QList<pdu::Submit> parts = pdu::smsSubmit(started.phone, started.body, quint8(started.reference));
    if (parts.isEmpty()) {
        outbox.markFailed(due.id, undeliverable());
        outbox.endTry(due.id);
        Q_EMIT outboxChanged();
        return;
    }
    // Every part went out in a run stopped before the text was marked: it is
    // sent, and nothing of it goes again.
    if (started.partsSent >= parts.size()) {
        outbox.markSent(due.id, started.answer);
        outbox.endTry(due.id);
        Q_EMIT outboxChanged();
        return;
    }
    Current current{due.id, {}, {}, link};
    for (const pdu::Submit& part : parts) {
        current.hex << part.hex;
        current.tpduLengths << part.tpduLength;
    }
    m_current = current;
    Q_EMIT outboxChanged();
    sendPart(started.partsSent);
}

void SmsSender::sendPart(int part)
{
    m_portOpen = true;
    m_lastActivity = m_clock.now();
    QMetaObject::invokeMethod(
        m_worker,
        [worker = m_worker, id = m_current->id, part, link = m_current->link,
         hex = m_current->hex.value(part), length = m_current->tpduLengths.value(part)] {
            worker->sendPart(id, part, link.device, link.speed, hex, length);
        },
        Qt::QueuedConnection);
}

void SmsSender::onPartDone(qint64 id, int part, int result, int reference, const QString& answer)
{
    m_lastActivity = m_clock.now();
    const PartOutcome outcome{id, part, result, reference, answer};
    // A login closes the files for a moment; the answer is written once they are back.
    if (!m_db.isOpen()) {
        m_unrecorded << outcome;
        return;
    }
    try {
        record(outcome);
    } catch (const DbError& error) {
        qWarning() << "sms outbox:" << error.what();
        m_current.reset();
    }
    if (!m_current)
        tick();
}

// Writes down one part's answer and decides what comes next.
void SmsSender::record(const PartOutcome& outcome)
{
    Outbox outbox(m_db.handle());
    const auto result = Modem::SendResult(outcome.result);
    const bool more = m_current && m_current->id == outcome.id && outcome.part + 1 < m_current->hex.size();
    if (result == Modem::SendResult::Sent) {
        outbox.recordPart(outcome.id, outcome.part, outcome.reference);
        if (more) {
            sendPart(outcome.part + 1);
            return;
        }
        outbox.markSent(outcome.id, outcome.answer);
    } else {
        const QDateTime now = m_clock.now();
        const std::optional<int> pause = retrypolicy::pauseAfter(outbox.record(outcome.id).tries);
        if (pause)
            outbox.markRetry(outcome.id, outcome.answer, now.addSecs(*pause));
        else
            outbox.markFailed(outcome.id, outcome.answer);
        // A lost link fails every text alike; the queue waits with this one.
        if (result == Modem::SendResult::Failed) {
            m_portOpen = false;
            m_holdUntil = now.addSecs(pause.value_or(0));
        }
    }
    outbox.endTry(outcome.id);
    m_current.reset();
    Q_EMIT outboxChanged();
}

void SmsSender::onStatusReports(const QStringList& pdus)
{
    if (!m_db.isOpen()) {
        m_unappliedReports << pdus;
        return;
    }
    try {
        Outbox outbox(m_db.handle());
        for (const QString& hex : pdus) {
            const std::optional<pdu::StatusReport> report = pdu::decodeStatusReport(hex);
            if (!report || !outbox.applyReport(*report))
                qInfo() << "sms: a status report matched no sent text:" << hex;
        }
    } catch (const DbError& error) {
        qWarning() << "sms outbox:" << error.what();
    }
    Q_EMIT outboxChanged();
}

std::optional<ModemIdentity> SmsSender::identify(const QString& device, qint32 speed)
{
    QEventLoop loop;
    std::optional<ModemIdentity> identity;
    QMetaObject::invokeMethod(
        m_worker,
        [worker = m_worker, device, speed, &identity, &loop] {
            const std::optional<ModemIdentity> found = worker->identify(device, speed);
            QMetaObject::invokeMethod(&loop, [found, &identity, &loop] {
                identity = found;
                loop.quit();
            });
        },
        Qt::QueuedConnection);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    m_portOpen = true;
    m_lastActivity = m_clock.now();
    return identity;
}

void SmsSender::closePort()
{
    if (!m_portOpen)
        return;
    m_portOpen = false;
    QMetaObject::invokeMethod(m_worker, &ModemWorker::close, Qt::QueuedConnection);
}
