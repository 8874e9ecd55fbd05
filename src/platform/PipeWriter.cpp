#include "platform/PipeWriter.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace norvelle {

namespace {

// A write into a pipe whose reader has gone raises SIGPIPE, which would end the program: it is
// held back for this write and taken off again, and the write fails with EPIPE instead.
ssize_t writeWithoutSigpipe(int fd, const char* data, size_t size)
{
    sigset_t pipeSignal;
    sigset_t previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    const ssize_t written = ::write(fd, data, size);
    const int error = errno;
    if (written < 0 && error == EPIPE && !sigismember(&previous, SIGPIPE)) {
        const timespec now {};
        sigtimedwait(&pipeSignal, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return written;
}

} // namespace

void PipeWriter::start(int fd, QByteArray bytes, int idleTimeoutMs, QObject* parent)
{
    new PipeWriter(fd, std::move(bytes), idleTimeoutMs, parent);
}

PipeWriter::PipeWriter(int fd, QByteArray bytes, int idleTimeoutMs, QObject* parent)
    : QObject(parent)
    , m_fd(fd)
    , m_bytes(std::move(bytes))
{
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Write);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &PipeWriter::writeMore);
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleTimeoutMs);
    connect(&m_idle, &QTimer::timeout, this, &PipeWriter::finish);
    m_idle.start();
}

PipeWriter::~PipeWriter()
{
    m_notifier.reset();
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

void PipeWriter::writeMore()
{
    while (m_written < m_bytes.size()) {
        const ssize_t count = writeWithoutSigpipe(m_fd, m_bytes.constData() + m_written, size_t(m_bytes.size() - m_written));
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EAGAIN) {
                m_idle.start();
                return;
            }
            break;
        }
        m_written += count;
    }
    finish();
}

void PipeWriter::finish()
{
    m_idle.stop();
    m_notifier.reset();
    ::close(m_fd);
    m_fd = -1;
    deleteLater();
}

} // namespace norvelle
