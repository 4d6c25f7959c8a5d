#pragma once

#include <QSerialPort>
#include <QString>

// A GSM modem on a serial port, driven with the AT commands for PDU-mode SMS.
// Every wait has a deadline, so a dead or silent modem holds the caller no
// longer than the time-out of the step it is in.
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
        Failed,  // no link, a lost port, a number that cannot be dialled, or no answer in time
    };

    // Opens `device` at `speed` bits per second and initialises the modem
    // (reset, echo off, PDU mode), each answer checked. False when any step fails.
    bool open(const QString& device, qint32 speed);
    bool isOpenOn(const QString& device, qint32 speed) const;
    void close();

    // One SMS, as many PDUs as the text needs; stops at the first refused part.
    SendResult send(const QString& number, const QString& text);

    void setTimeouts(const Timeouts& timeouts) { m_timeouts = timeouts; }

private:
    enum class Answer { Ok, Error, Prompt, NoAnswer };

    bool command(const QByteArray& line);
    void transmit(const QByteArray& bytes);
    Answer await(bool promptEnds, int timeoutMs);
    SendResult sendPart(const QString& hex, int tpduLength);

    QSerialPort m_port;
    QString m_device;
    qint32 m_speed = 0;
    QByteArray m_pending;
    Timeouts m_timeouts;
    quint8 m_reference = 0;
};
