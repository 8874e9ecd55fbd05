#pragma once

#include <QObject>
#include <QString>

#include <vector>

struct wl_display;
struct wl_event_queue;
struct wl_interface;
struct wl_registry;
struct wl_seat;
class QSocketNotifier;

namespace norvelle {

// Our own connection to the compositor of a Wayland session, beside the X connection the
// windows use (they stay on XWayland): only for what X cannot do there, such as reading the
// clipboard without focus or typing into native windows. Events are dispatched from the Qt
// event loop. Main thread only, but for dispatchIncomingOn() and what libwayland itself
// allows on any thread.
class WaylandConnection : public QObject {
    Q_OBJECT
public:
    // The session's connection, made on first use; null outside a Wayland session or when the
    // compositor cannot be reached. Kept for the life of the process.
    static WaylandConnection* session();

    ~WaylandConnection() override;

    wl_display* display() const { return m_display; }
    // The first seat the compositor advertises; null when it has none.
    wl_seat* seat() const { return m_seat; }
    // What the seat has now (WL_SEAT_CAPABILITY_KEYBOARD, ...): a seat without a keyboard
    // refuses to hand out one.
    quint32 seatCapabilities() const { return m_seatCapabilities; }

    // The advertised version of the global named `interface`; 0 when it is not offered.
    quint32 versionOf(const char* interface) const;
    // Binds the global of `interface` at its advertised version capped at `maxVersion`; null
    // when it is not offered. The caller owns the proxy.
    void* bind(const wl_interface* interface, quint32 maxVersion) const;

    // Sends whatever is queued.
    void flush();
    // Waits until the compositor has handled everything sent so far and its answers have been
    // dispatched, at most `timeoutMs`; false on a timeout or a lost connection.
    bool roundtrip(int timeoutMs = 1000);

    bool isLost() const { return m_lost; }

    // For a thread of ours with an event queue of its own: reads whatever the compositor has sent,
    // without waiting, and dispatches the events of `queue`. What it read for the main thread is
    // dispatched there on its next turn.
    void dispatchIncomingOn(wl_event_queue* queue);

signals:
    // The main thread read from the compositor: other threads dispatch what came on their queues.
    void eventsRead();

    // The compositor closed the connection or reported a protocol error: every proxy is dead.
    void lost();

private:
    struct Global {
        quint32 name;
        QString interface;
        quint32 version;
    };

    explicit WaylandConnection(wl_display* display);
    void dispatchIncoming();
    void dispatchQueued();
    void checkError();

    static void onGlobal(void* data, wl_registry* registry, quint32 name, const char* interface, quint32 version);
    static void onGlobalRemove(void* data, wl_registry* registry, quint32 name);

    wl_display* m_display;
    wl_registry* m_registry = nullptr;
    wl_seat* m_seat = nullptr;
    quint32 m_seatCapabilities = 0;
    std::vector<Global> m_globals;
    QSocketNotifier* m_notifier = nullptr;
    bool m_lost = false;
};

} // namespace norvelle
