#pragma once

#include "platform/common/WakeUpMessage.h"

#include <QLocalServer>
#include <QObject>

#include <deque>

class QLocalSocket;

namespace quellor {

// The running instance's end of the wake-up channel: a socket that only this user can reach.
// Every line is checked before anything happens: a client of another user, a line that is not
// exactly a wake-up request, or one that is too long is dropped, and the connection with it.
class WakeUpServer : public QObject {
    Q_OBJECT
public:
    explicit WakeUpServer(QString socketPath, QObject* parent = nullptr);

    // Starts listening, replacing a socket that a dead instance left behind. The caller holds
    // the instance lock, so nobody else listens there.
    bool listen();
    QString errorString() const { return m_server.errorString(); }

signals:
    void bringToFrontRequested();
    // The wake-up message's parameter: -1 reschedule, else an alarm's key number.
    void wakeUpRequested(int parameter);
    // Every alarm ringing in this instance is to end (quellor --stop-ringing).
    void stopRingingRequested();
    // A message or client that was refused, for the log.
    void refused(const QString& why);

private:
    void acceptConnection();
    void processQueue();

    QString m_path;
    QLocalServer m_server;
    std::deque<QLocalSocket*> m_queue;
};

} // namespace quellor
