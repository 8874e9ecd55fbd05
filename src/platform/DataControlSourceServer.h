#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>
#include <map>
#include <mutex>

struct wl_event_queue;
struct wl_interface;
struct wl_proxy;

namespace norvelle {

class WaylandConnection;

// Serves what our data-control sources offer from a thread of its own, so whoever asks for our
// clip is answered while the main thread waits, even on us: one of our X windows reading the
// clipboard waits on XWayland, which asks our source. The bytes offered never change. A source's
// events come on this thread, and it is destroyed here, once the compositor cancels it or the
// main thread releases it. Made and ended on the main thread.
class DataControlSourceServer {
public:
    using Offered = QList<QPair<QString, QByteArray>>;
    struct Source {
        quint64 id;
        wl_proxy* proxy; // for requests of the main thread until it releases the source
    };

    // `cancelled` runs on the main thread, in the turn of `context`, once the compositor has
    // cancelled a source.
    DataControlSourceServer(WaylandConnection& connection, QObject* context, std::function<void(quint64 id)> cancelled);
    // Ends every transfer and lets every source left go, without a word to the compositor.
    ~DataControlSourceServer();
    DataControlSourceServer(const DataControlSourceServer&) = delete;
    DataControlSourceServer& operator=(const DataControlSourceServer&) = delete;

    // A new source of `sourceInterface` made through `manager`, offering each type of `offered`.
    Source createSource(wl_proxy* manager, const wl_interface* sourceInterface, Offered offered);
    // Destroys the source unless the compositor has cancelled it already.
    void release(quint64 id);

private:
    struct Served;
    class Thread;

    static void onSend(void* data, wl_proxy* source, const char* type, int fd);
    static void onCancelled(void* data, wl_proxy* source);
    void destroy(quint64 id);

    WaylandConnection& m_connection;
    QObject* m_context;
    std::function<void(quint64)> m_cancelled;
    wl_event_queue* m_queue;
    quint64 m_lastId = 0;
    std::mutex m_mutex;
    std::map<quint64, Served*> m_served; // by id, guarded by m_mutex
    Thread* m_thread;
};

} // namespace norvelle
