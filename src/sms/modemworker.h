#pragma once

#include "sms/modem.h"

#include <QObject>
#include <memory>
#include <optional>

// The one owner of the serial port, on a thread of its own: the windows never
// wait on the modem. It is told one part at a time and answers with a signal.
class ModemWorker : public QObject
{
    Q_OBJECT
public:
    explicit ModemWorker(const Modem::Timeouts& timeouts);
    ~ModemWorker() override;

public Q_SLOTS:
    // Opens the port first when it is not open on `device` at `speed`.
    void sendPart(qint64 smsId, int part, const QString& device, qint32 speed, const QString& hex,
                  int tpduLength);
    // Passes on the status reports the modem has sent meanwhile, and the
    // stored texts when the modem said a new one came.
    void poll();
    // Reads every text the modem stores; they stay there until deleteStored().
    void readStored(const QString& device, qint32 speed);
    void deleteStored(const QList<int>& indexes);
    void close();

public:
    // Runs on the worker's thread; the port stays open for the texts that follow.
    std::optional<ModemIdentity> identify(const QString& device, qint32 speed);

Q_SIGNALS:
    // `result` is a Modem::SendResult.
    void partDone(qint64 smsId, int part, int result, int reference, const QString& answer);
    void statusReports(const QStringList& pdus);
    // What the modem stores, index by index.
    void storedRead(const QList<int>& indexes, const QStringList& pdus);

private:
    bool ensureOpen(const QString& device, qint32 speed);
    void passOnReports();
    void passOnStored();

    Modem::Timeouts m_timeouts;
    // Made on the worker's thread, where the port's notifiers must live.
    std::unique_ptr<Modem> m_modem;
};
