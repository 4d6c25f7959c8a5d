#include "sms/modemworker.h"

ModemWorker::ModemWorker(const Modem::Timeouts& timeouts) : m_timeouts(timeouts)
{}

ModemWorker::~ModemWorker() = default;

void ModemWorker::sendPart(qint64 smsId, int part, const QString& device, qint32 speed, const QString& hex,
                           int tpduLength)
{
    if (!ensureOpen(device, speed)) {
        Q_EMIT partDone(smsId, part, int(Modem::SendResult::Failed), -1,
                        QStringLiteral("ارتباط با مودم روی درگاه %1 برقرار نشد").arg(device));
        return;
    }
    const Modem::PartResult sent = m_modem->sendPart(hex, tpduLength);
    // A modem that stopped answering is opened afresh at the next try; it may
    // have been unplugged and come back under the same name.
    if (sent.result == Modem::SendResult::Failed)
        m_modem->close();
    Q_EMIT partDone(smsId, part, int(sent.result), sent.reference, sent.answer);
    passOnReports();
}

std::optional<ModemIdentity> ModemWorker::identify(const QString& device, qint32 speed)
{
    if (!ensureOpen(device, speed))
        return std::nullopt;
    return m_modem->identify();
}

bool ModemWorker::ensureOpen(const QString& device, qint32 speed)
{
    if (!m_modem) {
        m_modem = std::make_unique<Modem>();
        m_modem->setTimeouts(m_timeouts);
    }
    return m_modem->isOpenOn(device, speed) || m_modem->open(device, speed);
}

void ModemWorker::poll()
{
    if (!m_modem || !m_modem->isOpen())
        return;
    m_modem->poll();
    passOnReports();
    if (m_modem->takeNewTextSign())
        passOnStored();
}

void ModemWorker::readStored(const QString& device, qint32 speed)
{
    if (ensureOpen(device, speed))
        passOnStored();
}

void ModemWorker::passOnStored()
{
    const std::optional<QList<Modem::StoredPdu>> stored = m_modem->storedMessages();
    passOnReports();
    if (!stored)
        return;
    QList<int> indexes;
    QStringList pdus;
    for (const Modem::StoredPdu& message : *stored) {
        indexes << message.index;
        pdus << message.hex;
    }
    Q_EMIT storedRead(indexes, pdus);
}

void ModemWorker::deleteStored(const QList<int>& indexes)
{
    if (!m_modem || !m_modem->isOpen())
        return;
    for (const int index : indexes)
        m_modem->deleteStored(index);
}

void ModemWorker::close()
{
    if (m_modem)
        m_modem->close();
}

void ModemWorker::passOnReports()
{
    const QStringList reports = m_modem->takeStatusReports();
    if (!reports.isEmpty())
        Q_EMIT statusReports(reports);
}
