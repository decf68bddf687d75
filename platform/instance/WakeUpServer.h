#pragma once

#include "platform/common/WakeUpMessage.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <deque>
#include <memory>
#include <sys/types.h>

namespace quellor {

// The running instance's end of the wake-up channel: a socket that only this user can reach.
// Every line is checked before anything happens: a client of another user, a line that is not
// exactly a wake-up request, or one that is too long is dropped, and the connection with it.
//
// However clients behave, the server keeps listening and its memory stays bounded: at most
// kMaxClients connections are read at once while later ones wait in the socket's queue, a
// failure to accept one (the process out of file descriptors) is tried again shortly instead of
// closing the socket, and a socket file that is removed or replaced is made again.
class WakeUpServer : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxClients = 16;
    // A client that says nothing useful within this time is dropped.
    static constexpr int kClientTimeoutMs = 2000;

    explicit WakeUpServer(QString socketPath, QObject* parent = nullptr);
    ~WakeUpServer() override;

    // Starts listening, replacing a socket that a dead instance left behind. The caller holds
    // the instance lock, so nobody else listens there.
    bool listen();
    QString errorString() const { return m_error; }

    // Listens again when the socket file is gone or is not the one this server made. A timer
    // calls it every few seconds; it is public for the tests.
    void ensureListening();
    // The connections being read now.
    int clientCount() const { return static_cast<int>(m_clients.size()); }

signals:
    void bringToFrontRequested();
    // The wake-up message's parameter: -1 reschedule, else an alarm's key number.
    void wakeUpRequested(int parameter);
    // Every alarm ringing in this instance is to end (quellor --stop-ringing).
    void stopRingingRequested();
    // A message or client that was refused, for the log.
    void refused(const QString& why);

private:
    // A connection being read: its socket, what came so far (at most one message and its end),
    // and whether the client has closed its end.
    struct Client {
        int fd = -1;
        std::unique_ptr<QSocketNotifier> notifier;
        QByteArray received;
        bool ended = false;
        QDeadlineTimer deadline;
    };

    void stopListening();
    void acceptConnections();
    void processQueue();
    void finishOldest();
    void readClient(int fd);

    QString m_path;
    QString m_error;
    int m_listener = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    dev_t m_socketDevice = 0;
    ino_t m_socketInode = 0;
    // In the order they connected; each is answered in turn.
    std::deque<Client> m_clients;
    QTimer m_acceptRetry; // after a failure to accept
    QTimer m_timeout;     // for the oldest client's deadline
    QTimer m_watch;       // for the socket file
};

} // namespace quellor
