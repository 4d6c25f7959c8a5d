/*
 * A background thread polls the master end of a pseudo-terminal and passes what it reads to
 * handle(), which cuts the stream into command lines or PDUs, records them and writes replies to
 * the same descriptor. Tests call the public methods from their own thread, so the mutex covers
 * the recorded lists and the stored texts, while the behaviour switches are atomics. The input
 * buffer and the text entry state belong to the thread alone and need no lock.
 */
#include "fakemodem.h"

#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

FakeModem::FakeModem(Behaviour behaviour) : m_behaviour(behaviour)
{
    char name[256] = {};
    termios raw{};
    cfmakeraw(&raw);
    // Raw mode turns off echo and line translation; with echo on, the modem's own answers would
    // come back to it as commands. The slave end stays open here too, so the master does not see a
    // hangup when the code under test closes the port.
    if (openpty(&m_master, &m_slave, name, &raw, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    m_device = QString::fromLocal8Bit(name);
    // Started last, because run() uses the descriptor at once.
    m_thread = std::thread([this] { run(); });
}

FakeModem::~FakeModem()
{
    // run() sees the flag within about 20 ms, its poll timeout. The join comes before the closes
    // because the thread still reads and writes the master.
    m_stop = true;
    m_thread.join();
    ::close(m_master);
    ::close(m_slave);
}

QStringList FakeModem::commands() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands;
}

QStringList FakeModem::pdus() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pdus;
}

void FakeModem::receive(const QString& deliverPdu)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The lowest free index is used: with 1 and 3 taken, the new text gets 2.
    int index = 1;
    while (m_storage.contains(index))
        ++index;
    m_storage.insert(index, deliverPdu);
    answer("\r\n+CMTI: \"SM\"," + QByteArray::number(index) + "\r\n");
}

QStringList FakeModem::stored() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_storage.values();
}

// AT+CMGL=4 and AT+CMGD=<index>; empty for any other command.
QByteArray FakeModem::storageAnswer(const QByteArray& command)
{
    if (command == "AT+CMGL=4") {
        QByteArray listing = "\r\n";
        // The announced length counts octets, two hex digits each, without the 8 at the front of
        // the PDU: 60 digits give 60 / 2 - 8 = 22.
        for (auto it = m_storage.cbegin(); it != m_storage.cend(); ++it) {
            listing += "+CMGL: " + QByteArray::number(it.key()) + ",0,," +
                       QByteArray::number(it.value().size() / 2 - 8) + "\r\n" + it.value().toLatin1() + "\r\n";
        }
        return listing + "\r\nOK\r\n";
    }
    if (command.startsWith("AT+CMGD=")) {
        if (m_refuseDeletes)
            return "\r\nERROR\r\n";
        // Deleting an index that holds nothing is also answered OK. Text that is not a number
        // becomes 0, which is never in use because indexes start at 1.
        m_storage.remove(command.mid(8).toInt());
        return "\r\nOK\r\n";
    }
    return {};
}

void FakeModem::reportStatus(const QString& pduHex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // One leading octet is left out of the length here: 52 hex digits give 52 / 2 - 1 = 25.
    answer("\r\n+CDS: " + QByteArray::number(pduHex.size() / 2 - 1) + "\r\n" + pduHex.toLatin1() + "\r\n");
}

void FakeModem::run()
{
    while (!m_stop) {
        pollfd fd{m_master, POLLIN, 0};
        if (poll(&fd, 1, 20) <= 0 || !(fd.revents & POLLIN))
            continue;
        char bytes[512];
        const ssize_t n = ::read(m_master, bytes, sizeof bytes);
        if (n > 0)
            handle(QByteArray(bytes, int(n)));
    }
}

void FakeModem::handle(const QByteArray& bytes)
{
    m_buffer += bytes;
    // A read may bring half a line or several at once. Whole units are taken off the front in
    // turn, and an unfinished rest waits in the buffer for the next read.
    while (true) {
        // Checked before the terminator is chosen, since leaving text entry changes it from Ctrl-Z
        // back to CR.
        if (m_awaitingPdu && cancelTextEntry())
            continue;
        const char end = m_awaitingPdu ? 0x1A : '\r';
        const qsizetype at = m_buffer.indexOf(end);
        if (at < 0)
            return;
        // Escape leaves text entry; outside it a modem passes over it.
        const QByteArray unit = m_buffer.left(at).replace('\x1B', QByteArray());
        m_buffer.remove(0, at + 1);
        // Held for one unit at a time. storageAnswer() relies on this lock and must not take it
        // again, as std::mutex is not recursive.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_awaitingPdu) {
            m_awaitingPdu = false;
            m_pdus << QString::fromLatin1(unit);
            if (m_behaviour == Behaviour::Accept)
                answer("\r\n+CMGS: " + QByteArray::number(++m_messageNumber) + "\r\n\r\nOK\r\n");
            // The countdown follows the Accept answer, so the last PDU is still confirmed: after
            // unplugAfterPdus(2), two PDUs get their +CMGS and then silence begins. The initial -1
            // never counts down.
            if (m_pdusBeforeUnplug > 0 && --m_pdusBeforeUnplug == 0)
                m_behaviour = Behaviour::Silent;
            else if (m_behaviour == Behaviour::RefuseSend)
                answer("\r\n+CMS ERROR: 500\r\n");
            continue;
        }
        // Recorded before the silence check, so commands() also shows what was sent to an
        // unplugged modem.
        m_commands << QString::fromLatin1(unit);
        if (m_behaviour == Behaviour::Silent)
            continue;
        static const QList<QPair<QByteArray, QByteArray>> informationAnswers = {
            {"AT+CGMI", "SIMCOM_Ltd"},
            {"AT+CGMM", "SIMCOM_SIM800L"},
            {"AT+CSQ", "+CSQ: 21,0"},
            {"AT+CREG?", "+CREG: 0,1"},
        };
        const QByteArray storage = storageAnswer(unit);
        if (!storage.isEmpty()) {
            answer(storage);
        } else if (unit.startsWith("AT+CMGS=")) {
            // From here input runs to Ctrl-Z, not CR. The length given in the command is not
            // compared with the PDU.
            m_awaitingPdu = true;
            answer("\r\n> ");
        } else if (unit == "ATZ" || unit == "AT" || unit == "ATE0" || unit == "AT+CMGF=0" ||
                   unit == "AT+CNMI=2,1,0,1,0") {
            answer("\r\nOK\r\n");
        } else {
            // Stays empty when no table entry matches, which turns an unknown command into ERROR.
            QByteArray information;
            for (const auto& [command, text] : informationAnswers)
                information = unit == command ? text : information;
            answer(information.isEmpty() ? "\r\nERROR\r\n" : "\r\n" + information + "\r\n\r\nOK\r\n");
        }
    }
}

// Escape before Ctrl-Z drops the PDU typed so far; the modem says OK, as many do.
bool FakeModem::cancelTextEntry()
{
    const qsizetype escape = m_buffer.indexOf('\x1B');
    const qsizetype ctrlZ = m_buffer.indexOf('\x1A');
    // An Escape behind a Ctrl-Z comes after a finished PDU and must not cancel it. Bytes after a
    // cancelling Escape are kept: "00", Escape, "AT", CR leaves "AT" and CR to be handled as a
    // command.
    if (escape < 0 || (ctrlZ >= 0 && ctrlZ < escape))
        return false;
    m_buffer.remove(0, escape + 1);
    m_awaitingPdu = false;
    answer("\r\nOK\r\n");
    return true;
}

void FakeModem::answer(const QByteArray& text)
{
    // A lost answer shows up in the test as a modem that did not answer.
    if (::write(m_master, text.constData(), size_t(text.size())) < 0)
        return;
}
