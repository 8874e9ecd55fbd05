#include "platform/PipeReader.h"

#include <QDeadlineTimer>
#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>

namespace norvelle {

namespace {

constexpr qint64 chunkBytes = 64 * 1024;

} // namespace

PipeReader::PipeReader(int fd, int idleTimeoutMs, std::function<void(std::optional<QByteArray>)> done, QObject* parent)
    : QObject(parent)
    , m_fd(fd)
    , m_done(std::move(done))
{
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &PipeReader::readMore);
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleTimeoutMs);
    connect(&m_idle, &QTimer::timeout, this, [this] { finish(std::nullopt); });
    m_idle.start();
}

PipeReader::~PipeReader()
{
    m_notifier.reset();
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

PipeReader::Progress PipeReader::readAvailable(int fd, QByteArray& bytes)
{
    for (;;) {
        const qint64 used = bytes.size();
        bytes.resize(used + chunkBytes);
        const ssize_t count = ::read(fd, bytes.data() + used, size_t(chunkBytes));
        bytes.resize(used + std::max<ssize_t>(count, 0));
        if (count == 0) {
            return Progress::Ended;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno == EAGAIN ? Progress::More : Progress::Failed;
        }
        if (bytes.size() > maximumBytes) {
            return Progress::Failed;
        }
    }
}

void PipeReader::readMore()
{
    switch (readAvailable(m_fd, m_bytes)) {
    case Progress::More:
        m_idle.start();
        return;
    case Progress::Ended:
        finish(std::move(m_bytes));
        return;
    case Progress::Failed:
        finish(std::nullopt);
        return;
    }
}

void PipeReader::finish(std::optional<QByteArray> result)
{
    m_idle.stop();
    m_notifier.reset();
    ::close(m_fd);
    m_fd = -1;
    if (auto done = std::exchange(m_done, nullptr)) {
        done(std::move(result));
    }
}

std::optional<QByteArray> PipeReader::readAll(int fd, int idleTimeoutMs, int totalTimeoutMs)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    const QDeadlineTimer total(totalTimeoutMs);
    QByteArray bytes;
    std::optional<QByteArray> result;
    for (;;) {
        const Progress progress = readAvailable(fd, bytes);
        if (progress == Progress::Ended) {
            result = std::move(bytes);
            break;
        }
        if (progress == Progress::Failed) {
            break;
        }
        pollfd descriptor {fd, POLLIN, 0};
        const int waitMs = int(std::min<qint64>(idleTimeoutMs, total.remainingTime()));
        const int ready = ::poll(&descriptor, 1, waitMs);
        if (ready == 0 || (ready < 0 && errno != EINTR)) {
            break;
        }
    }
    ::close(fd);
    return result;
}

} // namespace norvelle
