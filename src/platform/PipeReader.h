#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;

namespace norvelle {

// Reads what another program writes into a pipe until it closes its end. The other program
// may be slow, hung or hostile: a read gives up when nothing came for `idleTimeoutMs` or the
// bytes pass `maximumBytes`, and then has no result (an empty pipe closed at once is an empty
// result). Owns the read end it is given.
class PipeReader : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 maximumBytes = qint64(256) << 20;

    // Reads on the event loop and calls `done` once, never after the reader has gone.
    PipeReader(int fd, int idleTimeoutMs, std::function<void(std::optional<QByteArray>)> done,
        QObject* parent = nullptr);
    ~PipeReader() override;

    // Reads on the calling thread, holding it at most `totalTimeoutMs` in all.
    static std::optional<QByteArray> readAll(int fd, int idleTimeoutMs, int totalTimeoutMs);

private:
    enum class Progress { More,
        Ended,
        Failed };
    static Progress readAvailable(int fd, QByteArray& bytes);
    void readMore();
    void finish(std::optional<QByteArray> result);

    int m_fd;
    QByteArray m_bytes;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_idle;
    std::function<void(std::optional<QByteArray>)> m_done;
};

} // namespace norvelle
