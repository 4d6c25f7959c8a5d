#include "jobs/sms/modem.h"

#include "core/pdu.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>

namespace {

const char ctrlZ = 0x1A;
const char escapeKey = 0x1B;

bool isFinalError(const QByteArray& line)
{
    return line == "ERROR" || line.startsWith("+CMS ERROR") || line.startsWith("+CME ERROR");
}

} // namespace

bool Modem::open(const QString& device, qint32 speed)
{
    close();
    m_port.setPortName(device);
    if (device.isEmpty() || speed <= 0 || !m_port.open(QIODevice::ReadWrite))
        return false;
    const bool configured = m_port.setBaudRate(speed) && m_port.setDataBits(QSerialPort::Data8) &&
                            m_port.setParity(QSerialPort::NoParity) &&
                            m_port.setStopBits(QSerialPort::OneStop) &&
                            m_port.setFlowControl(QSerialPort::NoFlowControl);
    m_port.clear();
    if (!configured || !command("ATZ") || !command("ATE0") || !command("AT+CMGF=0")) {
        close();
        return false;
    }
    m_device = device;
    m_speed = speed;
    // Parts of one long text share a reference; start anywhere so that texts of
    // consecutive runs are not mistaken for parts of each other.
    m_reference = quint8(QRandomGenerator::global()->bounded(256));
    return true;
}

bool Modem::isOpenOn(const QString& device, qint32 speed) const
{
    return m_port.isOpen() && m_device == device && m_speed == speed;
}

void Modem::close()
{
    if (m_port.isOpen())
        m_port.close();
    m_pending.clear();
    m_device.clear();
    m_speed = 0;
}

Modem::SendResult Modem::send(const QString& number, const QString& text)
{
    if (!m_port.isOpen())
        return SendResult::Failed;
    const QList<pdu::Submit> parts = pdu::smsSubmit(number, text, m_reference++);
    if (parts.isEmpty())
        return SendResult::Failed;
    for (const pdu::Submit& part : parts) {
        const SendResult result = sendPart(part.hex, part.tpduLength);
        if (result != SendResult::Sent)
            return result;
    }
    return SendResult::Sent;
}

Modem::SendResult Modem::sendPart(const QString& hex, int tpduLength)
{
    m_pending.clear();
    transmit("AT+CMGS=" + QByteArray::number(tpduLength) + '\r');
    switch (await(true, m_timeouts.promptMs)) {
    case Answer::Prompt:
        break;
    case Answer::Error:
        return SendResult::Refused;
    case Answer::Ok:
    case Answer::NoAnswer:
        // Leave the text-entry state, should the modem be in it after all.
        transmit(QByteArray(1, escapeKey));
        return SendResult::Failed;
    }
    transmit(hex.toLatin1() + ctrlZ);
    switch (await(false, m_timeouts.sendMs)) {
    case Answer::Ok:
        return SendResult::Sent;
    case Answer::Error:
        return SendResult::Refused;
    case Answer::Prompt:
    case Answer::NoAnswer:
        break;
    }
    return SendResult::Failed;
}

bool Modem::command(const QByteArray& line)
{
    m_pending.clear();
    transmit(line + '\r');
    return await(false, m_timeouts.commandMs) == Answer::Ok;
}

// Nothing runs the event loop during the conversation, so the bytes are pushed out here.
void Modem::transmit(const QByteArray& bytes)
{
    m_port.write(bytes);
    m_port.waitForBytesWritten(m_timeouts.commandMs);
}

// Reads until a final result code (or, when asked, the "> " prompt) arrives.
// Echoed commands, "+CMGS: n" and unsolicited lines are passed over.
Modem::Answer Modem::await(bool promptEnds, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (true) {
        while (m_pending.contains('\n')) {
            const qsizetype end = m_pending.indexOf('\n');
            const QByteArray line = m_pending.left(end).trimmed();
            m_pending.remove(0, end + 1);
            if (line == "OK")
                return Answer::Ok;
            if (isFinalError(line))
                return Answer::Error;
        }
        if (promptEnds && m_pending.trimmed().startsWith('>'))
            return Answer::Prompt;
        if (deadline.hasExpired() || m_port.error() == QSerialPort::ResourceError)
            return Answer::NoAnswer;
        if (m_port.bytesAvailable() > 0 || m_port.waitForReadyRead(int(deadline.remainingTime())))
            m_pending += m_port.readAll();
    }
}
