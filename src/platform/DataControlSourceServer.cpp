#include "platform/DataControlSourceServer.h"

#include "platform/PipeWriter.h"
#include "platform/WaylandConnection.h"

#include "ext-data-control-v1-client.h"
#include "wlr-data-control-unstable-v1-client.h"

#include <QSocketNotifier>
#include <QThread>

#include <csignal>
#include <pthread.h>
#include <unistd.h>
#include <wayland-client.h>

namespace norvelle {

struct DataControlSourceServer::Served {
    DataControlSourceServer* server;
    quint64 id;
    wl_proxy* proxy;
    Offered offered;
};

namespace {

// The same for both protocols, with every object as a plain proxy.
struct SourceListener {
    void (*send)(void*, wl_proxy*, const char*, int);
    void (*cancelled)(void*, wl_proxy*);
};
static_assert(sizeof(SourceListener) == sizeof(ext_data_control_source_v1_listener));
static_assert(sizeof(SourceListener) == sizeof(zwlr_data_control_source_v1_listener));
static_assert(EXT_DATA_CONTROL_MANAGER_V1_CREATE_DATA_SOURCE == ZWLR_DATA_CONTROL_MANAGER_V1_CREATE_DATA_SOURCE);
static_assert(EXT_DATA_CONTROL_SOURCE_V1_OFFER == ZWLR_DATA_CONTROL_SOURCE_V1_OFFER);
static_assert(EXT_DATA_CONTROL_SOURCE_V1_DESTROY == ZWLR_DATA_CONTROL_SOURCE_V1_DESTROY);

// A program that asked for our clip and then reads nothing of it.
constexpr int sendIdleTimeoutMs = 30000;

} // namespace

// Reads the compositor's events as they come and dispatches those of the sources; the main
// thread's own reads hand it what came for them. Transfers run on its event loop.
class DataControlSourceServer::Thread final : public QThread {
public:
    explicit Thread(DataControlSourceServer& server)
        : m_server(server)
    {
        m_context.moveToThread(this);
    }
    // Lives on the thread: what is done there at the main thread's request, and the transfers.
    QObject m_context;

protected:
    void run() override
    {
        // Signals are the main thread's to handle.
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, nullptr);

        WaylandConnection& connection = m_server.m_connection;
        QSocketNotifier incoming(wl_display_get_fd(connection.display()), QSocketNotifier::Read);
        const auto dispatch = [&] {
            connection.dispatchIncomingOn(m_server.m_queue);
            // A connection gone is ended by the main thread; until then there is nothing to read.
            if (wl_display_get_error(connection.display()) != 0) {
                incoming.setEnabled(false);
            }
        };
        QObject::connect(&incoming, &QSocketNotifier::activated, &m_context, dispatch);
        QObject::connect(&connection, &WaylandConnection::eventsRead, &m_context, dispatch);
        dispatch();
        exec();
        QObject::disconnect(&connection, nullptr, &m_context, nullptr);
        qDeleteAll(m_context.children());
    }

private:
    DataControlSourceServer& m_server;
};

DataControlSourceServer::DataControlSourceServer(WaylandConnection& connection, QObject* context, std::function<void(quint64)> cancelled)
    : m_connection(connection)
    , m_context(context)
    , m_cancelled(std::move(cancelled))
    , m_queue(wl_display_create_queue(connection.display()))
    , m_thread(new Thread(*this))
{
    m_thread->start();
}

DataControlSourceServer::~DataControlSourceServer()
{
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    for (const auto& [id, served] : m_served) {
        wl_proxy_destroy(served->proxy);
        delete served;
    }
    wl_event_queue_destroy(m_queue);
}

DataControlSourceServer::Source DataControlSourceServer::createSource(wl_proxy* manager, const wl_interface* sourceInterface, Offered offered)
{
    static const SourceListener listener {&onSend, &onCancelled};
    // Made through a wrapper on this server's queue, the source never has an event on the main one.
    auto* onQueue = static_cast<wl_proxy*>(wl_proxy_create_wrapper(manager));
    wl_proxy_set_queue(onQueue, m_queue);
    wl_proxy* proxy = wl_proxy_marshal_flags(onQueue, EXT_DATA_CONTROL_MANAGER_V1_CREATE_DATA_SOURCE, sourceInterface,
        wl_proxy_get_version(manager), 0, nullptr);
    wl_proxy_wrapper_destroy(onQueue);
    const std::lock_guard lock(m_mutex);
    auto* served = new Served {this, ++m_lastId, proxy, std::move(offered)};
    wl_proxy_add_listener(proxy, reinterpret_cast<void (**)(void)>(const_cast<SourceListener*>(&listener)), served);
    for (const auto& entry : std::as_const(served->offered)) {
        wl_proxy_marshal_flags(proxy, EXT_DATA_CONTROL_SOURCE_V1_OFFER, nullptr, wl_proxy_get_version(proxy), 0,
            entry.first.toUtf8().constData());
    }
    m_served.emplace(served->id, served);
    return {served->id, proxy};
}

void DataControlSourceServer::release(quint64 id)
{
    QMetaObject::invokeMethod(
        &m_thread->m_context, [this, id] { destroy(id); }, Qt::QueuedConnection);
}

void DataControlSourceServer::onSend(void* data, wl_proxy*, const char* type, int fd)
{
    auto* served = static_cast<Served*>(data);
    const QString wanted = QString::fromUtf8(type);
    for (const auto& [offeredType, bytes] : std::as_const(served->offered)) {
        if (offeredType == wanted) {
            PipeWriter::start(fd, bytes, sendIdleTimeoutMs, &served->server->m_thread->m_context);
            return;
        }
    }
    ::close(fd);
}

void DataControlSourceServer::onCancelled(void* data, wl_proxy*)
{
    auto* served = static_cast<Served*>(data);
    DataControlSourceServer* server = served->server;
    const quint64 id = served->id;
    server->destroy(id);
    QMetaObject::invokeMethod(
        server->m_context, [cancelled = server->m_cancelled, id] { cancelled(id); }, Qt::QueuedConnection);
}

// On the server's thread, where no event of the source can be on its way to it meanwhile.
void DataControlSourceServer::destroy(quint64 id)
{
    Served* served = nullptr;
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_served.find(id);
        if (found == m_served.end()) {
            return;
        }
        served = found->second;
        m_served.erase(found);
    }
    wl_proxy_marshal_flags(served->proxy, EXT_DATA_CONTROL_SOURCE_V1_DESTROY, nullptr, wl_proxy_get_version(served->proxy),
        WL_MARSHAL_FLAG_DESTROY);
    wl_display_flush(m_connection.display());
    delete served;
}

} // namespace norvelle
