#include "platform/WaylandConnection.h"

#include "platform/SystemLog.h"

#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QSocketNotifier>

#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>

namespace norvelle {

namespace {

constexpr int firstAnswerTimeoutMs = 10'000;

const SystemLog& log()
{
    static const SystemLog logger("wayland");
    return logger;
}

// Reads what the compositor has sent for `queue` (the main one when null) and every other, if
// anything: other threads may read the same connection, so it is polled before being read.
bool readWithoutWaiting(wl_display* display, wl_event_queue* queue)
{
    const auto prepare = [&] { return queue ? wl_display_prepare_read_queue(display, queue) : wl_display_prepare_read(display); };
    while (prepare() != 0) {
        const int dispatched = queue ? wl_display_dispatch_queue_pending(display, queue) : wl_display_dispatch_pending(display);
        if (dispatched < 0) {
            return false;
        }
    }
    pollfd descriptor {wl_display_get_fd(display), POLLIN, 0};
    if (poll(&descriptor, 1, 0) <= 0) {
        wl_display_cancel_read(display);
        return false;
    }
    return wl_display_read_events(display) == 0;
}

} // namespace

WaylandConnection* WaylandConnection::session()
{
    static WaylandConnection* connection = []() -> WaylandConnection* {
        if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_SOCKET")) {
            return nullptr;
        }
        wl_display* display = wl_display_connect(nullptr);
        if (!display) {
            log().notice(QStringLiteral("A Wayland session, but its compositor cannot be reached; only X is used"));
            return nullptr;
        }
        return new WaylandConnection(display);
    }();
    return connection;
}

WaylandConnection::WaylandConnection(wl_display* display)
    : m_display(display)
{
    static const wl_registry_listener registryListener {&WaylandConnection::onGlobal, &WaylandConnection::onGlobalRemove};
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &registryListener, this);
    // What the compositor offers decides the clipboard's and the paste keys' way for the whole
    // run: worth waiting for while a compositor busy at login gets to a new client.
    roundtrip(firstAnswerTimeoutMs);

    m_notifier = new QSocketNotifier(wl_display_get_fd(m_display), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &WaylandConnection::dispatchIncoming);
    // Requests made while handling other events go out before the loop sleeps.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &WaylandConnection::dispatchQueued);
    }

    QStringList offered;
    for (const Global& global : m_globals) {
        offered << global.interface + " v" + QString::number(global.version);
    }
    log().info("Connected to the Wayland compositor beside XWayland; it offers " + offered.join(", "));
}

WaylandConnection::~WaylandConnection()
{
    if (m_seat) {
        wl_proxy_destroy(reinterpret_cast<wl_proxy*>(m_seat));
    }
    if (m_registry) {
        wl_registry_destroy(m_registry);
    }
    wl_display_disconnect(m_display);
}

void WaylandConnection::onGlobal(void* data, wl_registry* registry, quint32 name, const char* interface, quint32 version)
{
    auto* self = static_cast<WaylandConnection*>(data);
    self->m_globals.push_back({name, QString::fromUtf8(interface), version});
    if (!self->m_seat && qstrcmp(interface, wl_seat_interface.name) == 0) {
        static const wl_seat_listener seatListener {
            [](void* data, wl_seat*, quint32 capabilities) { static_cast<WaylandConnection*>(data)->m_seatCapabilities = capabilities; },
            [](void*, wl_seat*, const char*) {},
        };
        self->m_seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        wl_seat_add_listener(self->m_seat, &seatListener, self);
    }
}

void WaylandConnection::onGlobalRemove(void* data, wl_registry*, quint32 name)
{
    auto& globals = static_cast<WaylandConnection*>(data)->m_globals;
    globals.erase(std::remove_if(globals.begin(), globals.end(), [name](const Global& g) { return g.name == name; }),
        globals.end());
}

quint32 WaylandConnection::versionOf(const char* interface) const
{
    const QString wanted = QString::fromUtf8(interface);
    for (const Global& global : m_globals) {
        if (global.interface == wanted) {
            return global.version;
        }
    }
    return 0;
}

void* WaylandConnection::bind(const wl_interface* interface, quint32 maxVersion) const
{
    const QString wanted = QString::fromUtf8(interface->name);
    for (const Global& global : m_globals) {
        if (global.interface == wanted && !m_lost) {
            return wl_registry_bind(m_registry, global.name, interface, std::min(global.version, maxVersion));
        }
    }
    return nullptr;
}

void WaylandConnection::flush()
{
    if (!m_lost) {
        wl_display_flush(m_display);
        checkError();
    }
}

void WaylandConnection::dispatchIncoming()
{
    if (m_lost) {
        return;
    }
    if (readWithoutWaiting(m_display, nullptr)) {
        emit eventsRead();
    }
    wl_display_dispatch_pending(m_display);
    checkError();
}

void WaylandConnection::dispatchIncomingOn(wl_event_queue* queue)
{
    if (readWithoutWaiting(m_display, queue)) {
        QMetaObject::invokeMethod(this, &WaylandConnection::dispatchQueued, Qt::QueuedConnection);
    }
    wl_display_dispatch_queue_pending(m_display, queue);
    wl_display_flush(m_display);
}

void WaylandConnection::dispatchQueued()
{
    if (m_lost) {
        return;
    }
    wl_display_dispatch_pending(m_display);
    wl_display_flush(m_display);
    checkError();
}

bool WaylandConnection::roundtrip(int timeoutMs)
{
    if (m_lost) {
        return false;
    }
    static const wl_callback_listener doneListener {[](void* data, wl_callback* callback, quint32) {
        if (data) {
            *static_cast<bool*>(data) = true;
        }
        wl_callback_destroy(callback);
    }};
    bool done = false;
    wl_callback* callback = wl_display_sync(m_display);
    wl_callback_add_listener(callback, &doneListener, &done);
    const QDeadlineTimer deadline(timeoutMs);
    while (!done && !m_lost) {
        while (wl_display_prepare_read(m_display) != 0) {
            wl_display_dispatch_pending(m_display);
        }
        if (done) {
            wl_display_cancel_read(m_display);
            break;
        }
        wl_display_flush(m_display);
        pollfd descriptor {wl_display_get_fd(m_display), POLLIN, 0};
        const int ready = poll(&descriptor, 1, int(deadline.remainingTime()));
        if (ready <= 0) {
            wl_display_cancel_read(m_display);
            if (ready == 0 || errno != EINTR) {
                break;
            }
            continue;
        }
        if (wl_display_read_events(m_display) == 0) {
            emit eventsRead();
        }
        wl_display_dispatch_pending(m_display);
        checkError();
    }
    if (!done) {
        // The callback may still come: it must then not write into this frame.
        wl_callback_set_user_data(callback, nullptr);
        log().notice(QStringLiteral("The Wayland compositor did not answer in time"));
    }
    return done;
}

void WaylandConnection::checkError()
{
    if (m_lost || wl_display_get_error(m_display) == 0) {
        return;
    }
    m_lost = true;
    if (m_notifier) {
        m_notifier->setEnabled(false);
    }
    log().error("Lost the connection to the Wayland compositor (error " + QString::number(wl_display_get_error(m_display)) + ")");
    emit lost();
}

} // namespace norvelle
