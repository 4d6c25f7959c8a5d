#pragma once

#include "sms/modemidentity.h"

#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <optional>

// A GSM modem on a serial port, driven with the AT commands for PDU-mode SMS.
// Every wait has a deadline, so a dead or silent modem holds the caller no
// longer than the time-out of the step it is in. Not thread-safe: the object
// lives and is used on one thread.
class Modem
{
public:
    struct Timeouts
    {
        int commandMs = 5000; // an initialisation command's final answer
        int promptMs = 5000;  // the "> " prompt after AT+CMGS
        int sendMs = 60000;   // the answer after a PDU: the network may take this long
    };
    enum class SendResult {
        Sent,
        Refused, // the modem answered ERROR or +CMS ERROR
        Failed,  // no link, a lost port, or no answer in time
    };
    struct PartResult
    {
        SendResult result = SendResult::Failed;
        int reference = -1; // the network's message reference of the part ("+CMGS: n"), -1 when none
        QString answer;     // the modem's last words, for the SMS log
    };
    Modem() = default;
    Modem(const Modem&) = delete;
    Modem& operator=(const Modem&) = delete;

    // Opens `device` at `speed` bits per second and initialises the modem (out
    // of any text entry left behind, reset, echo off, PDU mode, status reports
    // passed on as they come), each answer checked. False when any step fails.
    bool open(const QString& device, qint32 speed);
    bool isOpenOn(const QString& device, qint32 speed) const;
    bool isOpen() const { return m_port.isOpen(); }
    void close();

    // One PDU as AT+CMGS takes it: the whole hex and the TPDU length.
    PartResult sendPart(const QString& hex, int tpduLength);
    // Reads what the modem has said unasked since the last call, without waiting.
    void poll();
    // Status-report PDUs the modem passed on (+CDS) since the last call, oldest first.
    QStringList takeStatusReports();
    // True once when the modem said (+CMTI) that a new text is stored since the last call.
    bool takeNewTextSign();

    struct StoredPdu
    {
        int index = 0; // where the modem keeps it, for deleting
        QString hex;
    };
    // Every message the modem's storage holds (AT+CMGL=4, PDU mode); nullopt when it refuses.
    std::optional<QList<StoredPdu>> storedMessages();
    bool deleteStored(int index);
    ModemIdentity identify();

    void setTimeouts(const Timeouts& timeouts) { m_timeouts = timeouts; }

private:
    enum class Answer { Ok, Error, Prompt, NoAnswer };

    void leaveTextEntry();
    bool command(const QByteArray& line);
    // The information lines of one command's answer; empty when it failed.
    QString query(const QByteArray& line, const QByteArray& prefix);
    void transmit(const QByteArray& bytes);
    Answer await(bool promptEnds, int timeoutMs);
    // Sorts one received line; true when it ends the command's answer.
    bool takeLine(const QByteArray& line, Answer* answer);
    void readAvailable(int waitMs);

    QSerialPort m_port;
    QString m_device;
    qint32 m_speed = 0;
    QByteArray m_pending;
    QList<QByteArray> m_information; // lines of the current command's answer
    QByteArray m_finalLine;
    bool m_reportFollows = false;
    bool m_newText = false;
    QStringList m_reports;
    Timeouts m_timeouts;
};
