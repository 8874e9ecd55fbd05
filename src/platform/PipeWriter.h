#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <memory>

class QSocketNotifier;

namespace norvelle {

// Hands bytes to another program through the pipe it gave us, as fast as it reads them and
// without ever holding the event loop. A reader that closes its end early, or reads nothing
// for `idleTimeoutMs`, ends the transfer; the writer then deletes itself. Owns `fd`.
class PipeWriter : public QObject {
    Q_OBJECT
public:
    static void start(int fd, QByteArray bytes, int idleTimeoutMs, QObject* parent);
    ~PipeWriter() override;

private:
    PipeWriter(int fd, QByteArray bytes, int idleTimeoutMs, QObject* parent);
    void writeMore();
    void finish();

    int m_fd;
    QByteArray m_bytes;
    qint64 m_written = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_idle;
};

} // namespace norvelle
