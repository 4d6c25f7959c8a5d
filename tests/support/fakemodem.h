#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>
#include <thread>

// A GSM modem simulated on a pseudo-terminal: the code under test opens
// `device()` as a serial port; a thread of this object answers the AT
// conversation and records everything it receives. Like a real modem, it
// stays in text entry after AT+CMGS until Ctrl-Z or Escape, whoever has the port.
class FakeModem
{
public:
    enum class Behaviour {
        Accept,       // OK to every command, "+CMGS: n" and OK to every PDU
        RefuseSend,   // initialises, then answers a PDU with "+CMS ERROR: 500"
        SilentOnSend, // initialises, then never answers after a PDU
        Silent,       // never answers anything (unplugged)
    };

    explicit FakeModem(Behaviour behaviour = Behaviour::Accept);
    ~FakeModem();
    FakeModem(const FakeModem&) = delete;
    FakeModem& operator=(const FakeModem&) = delete;

    QString device() const { return m_device; }
    // Changes how the modem answers from the next line on: unplugged, back again, …
    void setBehaviour(Behaviour behaviour) { m_behaviour = behaviour; }
    // The modem falls silent, as if unplugged, right after taking `count` more PDUs.
    void unplugAfterPdus(int count) { m_pdusBeforeUnplug = count; }
    // The modem passes on a status report as it does in PDU mode: "+CDS: <length>" and the PDU.
    void reportStatus(const QString& pduHex);
    // A text arrives: the modem stores it and says so (+CMTI), as with AT+CNMI=2,1.
    void receive(const QString& deliverPdu);
    // The texts the modem still stores.
    QStringList stored() const;
    // AT+CMGD answers ERROR and deletes nothing: as if the program stopped before deleting.
    void refuseDeletes(bool refuse) { m_refuseDeletes = refuse; }
    // Command lines received, in order, without the CR.
    QStringList commands() const;
    // PDUs received (hex, before Ctrl-Z), in order.
    QStringList pdus() const;

private:
    void run();
    void handle(const QByteArray& bytes);
    bool cancelTextEntry();
    void answer(const QByteArray& text);
    QByteArray storageAnswer(const QByteArray& command);

    std::atomic<Behaviour> m_behaviour;
    int m_master = -1;
    int m_slave = -1;
    QString m_device;
    QByteArray m_buffer;
    bool m_awaitingPdu = false;
    int m_messageNumber = 0;
    std::atomic<int> m_pdusBeforeUnplug{-1};
    mutable std::mutex m_mutex;
    QStringList m_commands;
    QStringList m_pdus;
    QMap<int, QString> m_storage;
    std::atomic<bool> m_refuseDeletes{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
