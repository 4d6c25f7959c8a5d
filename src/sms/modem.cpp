#include "sms/modem.h"

#include <QDeadlineTimer>
#include <utility>

namespace {

const char ctrlZ = 0x1A;
const char escapeKey = 0x1B;
// How long the line must stay quiet after an escape before the modem counts as ready.
const int settleMs = 150;

bool isFinalError(const QByteArray& line)
{
    return line == "ERROR" || line.startsWith("+CMS ERROR") || line.startsWith("+CME ERROR");
}

QString noAnswer()
{
    return QStringLiteral("پاسخی از مودم نیامد");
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
    if (configured)
        leaveTextEntry();
    if (!configured || !command("ATZ") || !command("ATE0") || !command("AT+CMGF=0")) {
        close();
        return false;
    }
    // Status reports straight to the line as +CDS. A modem that cannot do this
    // still sends; its reports then stay in its storage.
    command("AT+CNMI=2,1,0,1,0");
    m_device = device;
    m_speed = speed;
    return true;
}

// A program stopped between AT+CMGS and Ctrl-Z leaves the modem waiting for
// a PDU, and a modem may stay so across closing the port: every command would
// then be taken as PDU text. Escape ends the entry (a modem not in it passes
// over it); whatever it answers is let pass before the first command.
void Modem::leaveTextEntry()
{
    transmit(QByteArray(1, escapeKey));
    QDeadlineTimer deadline(m_timeouts.commandMs);
    while (!deadline.hasExpired() && m_port.waitForReadyRead(settleMs))
        m_port.readAll();
    m_pending.clear();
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
    m_reportFollows = false;
    m_device.clear();
    m_speed = 0;
}

Modem::PartResult Modem::sendPart(const QString& hex, int tpduLength)
{
    if (!m_port.isOpen())
        return {SendResult::Failed, -1, QStringLiteral("درگاه مودم باز نیست")};
    transmit("AT+CMGS=" + QByteArray::number(tpduLength) + '\r');
    switch (await(true, m_timeouts.promptMs)) {
    case Answer::Prompt:
        break;
    case Answer::Error:
        return {SendResult::Refused, -1, QString::fromLatin1(m_finalLine)};
    case Answer::Ok:
    case Answer::NoAnswer:
        // Leave the text-entry state, should the modem be in it after all.
        transmit(QByteArray(1, escapeKey));
        return {SendResult::Failed, -1, noAnswer()};
    }
    transmit(hex.toLatin1() + ctrlZ);
    switch (await(false, m_timeouts.sendMs)) {
    case Answer::Ok:
        break;
    case Answer::Error:
        return {SendResult::Refused, -1, QString::fromLatin1(m_finalLine)};
    case Answer::Prompt:
    case Answer::NoAnswer:
        return {SendResult::Failed, -1, noAnswer()};
    }
    PartResult sent{SendResult::Sent, -1, QStringLiteral("OK")};
    for (const QByteArray& line : std::as_const(m_information)) {
        if (line.startsWith("+CMGS:")) {
            bool isNumber = false;
            const int reference = line.mid(6).trimmed().split(',').value(0).toInt(&isNumber);
            sent.reference = isNumber ? reference : -1;
            sent.answer = QString::fromLatin1(line);
        }
    }
    return sent;
}

void Modem::poll()
{
    if (!m_port.isOpen())
        return;
    readAvailable(0);
    Answer ignored = Answer::NoAnswer;
    while (m_pending.contains('\n')) {
        const qsizetype end = m_pending.indexOf('\n');
        const QByteArray line = m_pending.left(end).trimmed();
        m_pending.remove(0, end + 1);
        takeLine(line, &ignored);
    }
}

QStringList Modem::takeStatusReports()
{
    QStringList reports;
    reports.swap(m_reports);
    return reports;
}

bool Modem::takeNewTextSign()
{
    return std::exchange(m_newText, false);
}

// The answer is a "+CMGL: <index>,<stat>,[<alpha>],<length>" line before each PDU.
std::optional<QList<Modem::StoredPdu>> Modem::storedMessages()
{
    m_newText = false;
    if (!command("AT+CMGL=4"))
        return std::nullopt;
    QList<StoredPdu> stored;
    std::optional<int> index;
    for (const QByteArray& line : std::as_const(m_information)) {
        if (line.startsWith("+CMGL:")) {
            bool isNumber = false;
            const int at = line.mid(6).trimmed().split(',').value(0).toInt(&isNumber);
            index = isNumber ? std::optional<int>(at) : std::nullopt;
        } else if (index) {
            stored << StoredPdu{*index, QString::fromLatin1(line)};
            index.reset();
        }
    }
    return stored;
}

bool Modem::deleteStored(int index)
{
    return command("AT+CMGD=" + QByteArray::number(index));
}

ModemIdentity Modem::identify()
{
    ModemIdentity identity;
    identity.maker = query("AT+CGMI", QByteArray());
    identity.model = query("AT+CGMM", QByteArray());
    identity.signal = query("AT+CSQ", "+CSQ:");
    identity.registration = query("AT+CREG?", "+CREG:");
    return identity;
}

QString Modem::query(const QByteArray& line, const QByteArray& prefix)
{
    if (!command(line))
        return QString();
    QStringList lines;
    for (const QByteArray& information : std::as_const(m_information))
        lines << QString::fromLatin1(information.mid(prefix.size()).trimmed());
    return lines.join(QLatin1Char(' '));
}

bool Modem::command(const QByteArray& line)
{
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
// Echoed commands and unsolicited lines are passed over; status reports are kept.
Modem::Answer Modem::await(bool promptEnds, int timeoutMs)
{
    m_information.clear();
    m_finalLine.clear();
    QDeadlineTimer deadline(timeoutMs);
    while (true) {
        while (m_pending.contains('\n')) {
            const qsizetype end = m_pending.indexOf('\n');
            const QByteArray line = m_pending.left(end).trimmed();
            m_pending.remove(0, end + 1);
            Answer answer = Answer::NoAnswer;
            if (takeLine(line, &answer))
                return answer;
        }
        if (promptEnds && m_pending.trimmed().startsWith('>')) {
            m_pending.clear();
            return Answer::Prompt;
        }
        if (deadline.hasExpired() || m_port.error() == QSerialPort::ResourceError)
            return Answer::NoAnswer;
        readAvailable(int(deadline.remainingTime()));
    }
}

bool Modem::takeLine(const QByteArray& line, Answer* answer)
{
    if (line.isEmpty())
        return false;
    if (m_reportFollows) {
        m_reportFollows = false;
        m_reports << QString::fromLatin1(line);
        return false;
    }
    if (line.startsWith("+CDS:")) {
        m_reportFollows = true;
        return false;
    }
    if (line.startsWith("+CMTI:")) {
        m_newText = true;
        return false;
    }
    if (line == "OK") {
        *answer = Answer::Ok;
        return true;
    }
    if (isFinalError(line)) {
        m_finalLine = line;
        *answer = Answer::Error;
        return true;
    }
    if (!line.startsWith("AT"))
        m_information << line;
    return false;
}

void Modem::readAvailable(int waitMs)
{
    if (m_port.bytesAvailable() > 0 || m_port.waitForReadyRead(waitMs))
        m_pending += m_port.readAll();
}
