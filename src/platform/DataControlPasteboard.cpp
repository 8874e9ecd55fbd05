#include "platform/DataControlPasteboard.h"

#include "platform/PipeReader.h"
#include "platform/SystemLog.h"
#include "platform/WaylandConnection.h"

#include "ext-data-control-v1-client.h"
#include "wlr-data-control-unstable-v1-client.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace norvelle {

// Both protocols have the same requests and events in the same order: one piece of code speaks
// either, with the interfaces of the one the compositor offers.
static_assert(EXT_DATA_CONTROL_MANAGER_V1_CREATE_DATA_SOURCE == ZWLR_DATA_CONTROL_MANAGER_V1_CREATE_DATA_SOURCE);
static_assert(EXT_DATA_CONTROL_MANAGER_V1_GET_DATA_DEVICE == ZWLR_DATA_CONTROL_MANAGER_V1_GET_DATA_DEVICE);
static_assert(EXT_DATA_CONTROL_MANAGER_V1_DESTROY == ZWLR_DATA_CONTROL_MANAGER_V1_DESTROY);
static_assert(EXT_DATA_CONTROL_DEVICE_V1_SET_SELECTION == ZWLR_DATA_CONTROL_DEVICE_V1_SET_SELECTION);
static_assert(EXT_DATA_CONTROL_DEVICE_V1_SET_PRIMARY_SELECTION == ZWLR_DATA_CONTROL_DEVICE_V1_SET_PRIMARY_SELECTION);
static_assert(EXT_DATA_CONTROL_DEVICE_V1_DESTROY == ZWLR_DATA_CONTROL_DEVICE_V1_DESTROY);
static_assert(EXT_DATA_CONTROL_OFFER_V1_RECEIVE == ZWLR_DATA_CONTROL_OFFER_V1_RECEIVE);
static_assert(EXT_DATA_CONTROL_OFFER_V1_DESTROY == ZWLR_DATA_CONTROL_OFFER_V1_DESTROY);

struct DataControlPasteboard::Protocol {
    const char* name;
    const wl_interface* manager;
    const wl_interface* source;
    const wl_interface* device;
    quint32 maxVersion;
    quint32 primarySince; // the version that has the primary selection
};

namespace {

const DataControlPasteboard::Protocol extProtocol {"ext-data-control-v1", &ext_data_control_manager_v1_interface,
    &ext_data_control_source_v1_interface, &ext_data_control_device_v1_interface, 1, 1};
const DataControlPasteboard::Protocol wlrProtocol {"wlr-data-control-unstable-v1", &zwlr_data_control_manager_v1_interface,
    &zwlr_data_control_source_v1_interface, &zwlr_data_control_device_v1_interface, 2, 2};

// The listeners, with every object as a plain proxy: the layouts are those of both protocols.
struct DeviceListener {
    void (*dataOffer)(void*, wl_proxy*, wl_proxy*);
    void (*selection)(void*, wl_proxy*, wl_proxy*);
    void (*finished)(void*, wl_proxy*);
    void (*primarySelection)(void*, wl_proxy*, wl_proxy*);
};
struct OfferListener {
    void (*offer)(void*, wl_proxy*, const char*);
};
static_assert(sizeof(DeviceListener) == sizeof(ext_data_control_device_v1_listener));
static_assert(sizeof(DeviceListener) == sizeof(zwlr_data_control_device_v1_listener));
static_assert(sizeof(OfferListener) == sizeof(zwlr_data_control_offer_v1_listener));

// As long as the X side waits for an owner: one that has not answered by then will not.
constexpr int ownerAnswerTimeoutMs = 5000;
// A read on the main thread after the owner has answered once.
constexpr int readIdleTimeoutMs = 2000;
constexpr int readTotalTimeoutMs = 5000;

// Plain text under the names native programs ask for it: GTK and browsers the MIME names, X
// programs (through XWayland) the X ones. All of them UTF-8, as wl-copy offers them.
const QStringList textTypes {PasteboardType::plainText, QStringLiteral("text/plain"), QStringLiteral("UTF8_STRING"),
    QStringLiteral("TEXT"), QStringLiteral("STRING")};
// Where the text is read from, in turn: the X path's order (UTF8_STRING as the program has it),
// then the MIME names. GTK offers text/plain as ASCII with escapes, so it comes last.
const QStringList textReadOrder {QStringLiteral("UTF8_STRING"), PasteboardType::plainText, QStringLiteral("text/plain")};

const SystemLog& log()
{
    static const SystemLog logger("pasteboard");
    return logger;
}

wl_proxy* proxy(void* object)
{
    return static_cast<wl_proxy*>(object);
}

void destroyProxy(wl_proxy* object, uint32_t destroyOpcode)
{
    wl_proxy_marshal_flags(object, destroyOpcode, nullptr, wl_proxy_get_version(object), WL_MARSHAL_FLAG_DESTROY);
}

QString firstTextType(const QStringList& types)
{
    for (const QString& type : textReadOrder) {
        if (types.contains(type)) {
            return type;
        }
    }
    return {};
}

bool clipboardHeldByOurXWindows()
{
    return QGuiApplication::clipboard()->ownsClipboard();
}

} // namespace

std::unique_ptr<DataControlPasteboard> DataControlPasteboard::create(WaylandConnection& connection, Pasteboard& fallback)
{
    if (!connection.seat() || connection.isLost()) {
        return nullptr;
    }
    for (const Protocol* protocol : {&extProtocol, &wlrProtocol}) {
        if (auto* manager = proxy(connection.bind(protocol->manager, protocol->maxVersion))) {
            return std::unique_ptr<DataControlPasteboard>(new DataControlPasteboard(connection, fallback, *protocol, manager));
        }
    }
    return nullptr;
}

DataControlPasteboard::DataControlPasteboard(WaylandConnection& connection, Pasteboard& fallback, const Protocol& protocol, wl_proxy* manager)
    : m_connection(connection)
    , m_fallback(fallback)
    , m_protocol(protocol)
    , m_manager(manager)
    , m_sources(std::make_unique<DataControlSourceServer>(connection, this, [this](quint64 id) {
        for (std::optional<OwnSource>* held : {&m_ownSelection, &m_ownPrimary}) {
            if (*held && (*held)->source.id == id) {
                held->reset();
            }
        }
    }))
{
    static const DeviceListener deviceListener {&onDataOffer, &onSelection, &onFinished, &onPrimarySelection};
    m_device = wl_proxy_marshal_flags(m_manager, EXT_DATA_CONTROL_MANAGER_V1_GET_DATA_DEVICE, m_protocol.device,
        wl_proxy_get_version(m_manager), 0, nullptr, connection.seat());
    wl_proxy_add_listener(m_device, reinterpret_cast<void (**)(void)>(const_cast<DeviceListener*>(&deviceListener)), this);
    // Whatever is on the clipboard now was there before us: it is no change.
    settleAfterOwnRequests();
    m_connection.roundtrip();
    connect(&m_connection, &WaylandConnection::lost, this, [this] { fallBack(QStringLiteral("the connection to the compositor was lost")); });
    connect(&m_fallback, &Pasteboard::changed, this, [this] {
        if (usesFallback()) {
            ++m_changeCount;
            emit changed();
        }
    });
}

DataControlPasteboard::~DataControlPasteboard()
{
    if (!usesFallback()) {
        fallBack({});
    }
}

QString DataControlPasteboard::protocolName() const
{
    return QString::fromLatin1(m_protocol.name);
}

void DataControlPasteboard::onDataOffer(void* data, wl_proxy*, wl_proxy* offer)
{
    static const OfferListener offerListener {&onOffer};
    auto* self = static_cast<DataControlPasteboard*>(data);
    self->m_newOffers.insert(offer, {});
    wl_proxy_add_listener(offer, reinterpret_cast<void (**)(void)>(const_cast<OfferListener*>(&offerListener)), self);
}

void DataControlPasteboard::onOffer(void* data, wl_proxy* offer, const char* type)
{
    auto* self = static_cast<DataControlPasteboard*>(data);
    auto announced = self->m_newOffers.find(offer);
    if (announced != self->m_newOffers.end()) {
        announced->append(QString::fromUtf8(type));
    }
}

void DataControlPasteboard::onSelection(void* data, wl_proxy*, wl_proxy* offer)
{
    auto* self = static_cast<DataControlPasteboard*>(data);
    if (self->m_offer && self->m_offer != offer) {
        self->dropOffer(self->m_offer);
    }
    self->m_offer = offer;
    self->m_offerTypes = offer ? self->m_newOffers.take(offer) : QStringList {};
    self->m_offerData.clear();
    delete self->m_probe;
    if (!self->m_settling.empty()) {
        return;
    }
    // Another program's selection: ours, if we had it, is over.
    self->releaseOwn(self->m_ownSelection);
    ++self->m_changeCount;
    emit self->changed();
}

void DataControlPasteboard::onPrimarySelection(void* data, wl_proxy*, wl_proxy* offer)
{
    auto* self = static_cast<DataControlPasteboard*>(data);
    if (offer && offer != self->m_offer) {
        self->m_newOffers.remove(offer);
        destroyProxy(offer, EXT_DATA_CONTROL_OFFER_V1_DESTROY);
    }
}

void DataControlPasteboard::onFinished(void* data, wl_proxy*)
{
    static_cast<DataControlPasteboard*>(data)->fallBack(QStringLiteral("the compositor ended the clipboard device"));
}

void DataControlPasteboard::onSettled(void* data, wl_callback* callback, uint32_t)
{
    auto& settling = static_cast<DataControlPasteboard*>(data)->m_settling;
    settling.erase(std::remove(settling.begin(), settling.end(), callback), settling.end());
    wl_callback_destroy(callback);
}

void DataControlPasteboard::settleAfterOwnRequests()
{
    static const wl_callback_listener settledListener {&onSettled};
    wl_callback* callback = wl_display_sync(m_connection.display());
    wl_callback_add_listener(callback, &settledListener, this);
    m_settling.push_back(callback);
}

void DataControlPasteboard::dropOffer(wl_proxy* offer)
{
    m_newOffers.remove(offer);
    destroyProxy(offer, EXT_DATA_CONTROL_OFFER_V1_DESTROY);
}

// Every proxy is let go (the compositor may be gone) and the X side answers from now on.
void DataControlPasteboard::fallBack(const QString& why)
{
    if (usesFallback()) {
        return;
    }
    if (!why.isEmpty()) {
        log().error("The clipboard history follows the clipboard through X11 from now on: " + why);
    }
    delete m_probe;
    for (wl_callback* callback : m_settling) {
        wl_callback_destroy(callback);
    }
    m_settling.clear();
    m_sources.reset();
    m_ownSelection.reset();
    m_ownPrimary.reset();
    for (auto offer = m_newOffers.keyBegin(); offer != m_newOffers.keyEnd(); ++offer) {
        wl_proxy_destroy(*offer);
    }
    m_newOffers.clear();
    if (m_offer) {
        wl_proxy_destroy(m_offer);
        m_offer = nullptr;
    }
    m_offerTypes.clear();
    m_offerData.clear();
    wl_proxy_destroy(m_device);
    m_device = nullptr;
    wl_proxy_destroy(m_manager);
    m_manager = nullptr;
}

QStringList DataControlPasteboard::types() const
{
    if (usesFallback()) {
        return m_fallback.types();
    }
    if (m_ownSelection) {
        QStringList types;
        for (const auto& offered : m_ownSelection->offered) {
            types << offered.first;
        }
        return types;
    }
    return m_offerTypes;
}

QByteArray DataControlPasteboard::data(const QString& type) const
{
    if (usesFallback()) {
        return m_fallback.data(type);
    }
    if (m_ownSelection) {
        for (const auto& [offeredType, bytes] : m_ownSelection->offered) {
            if (offeredType == type) {
                return bytes;
            }
        }
        return {};
    }
    const auto read = m_offerData.constFind(type);
    if (read != m_offerData.constEnd()) {
        return *read;
    }
    // Our own X windows answer for XWayland only when the event loop turns.
    if (clipboardHeldByOurXWindows()) {
        return m_fallback.data(type);
    }
    if (!m_offer || !m_offerTypes.contains(type)) {
        return {};
    }
    const QByteArray bytes = readOffer(type);
    m_offerData.insert(type, bytes);
    return bytes;
}

QString DataControlPasteboard::string() const
{
    if (usesFallback()) {
        return m_fallback.string();
    }
    const QString type = firstTextType(types());
    if (!m_ownSelection && !m_offerData.contains(type) && clipboardHeldByOurXWindows()) {
        return m_fallback.string();
    }
    return type.isEmpty() ? QString {} : QString::fromUtf8(data(type));
}

// Asks the owner, without waiting for it, for what the history reads first (the secret mark
// where there is one, else the text, else the first type) and keeps the answer for data().
void DataControlPasteboard::whenOwnerAnswers(QObject* context, std::function<void(bool)> done)
{
    if (usesFallback()) {
        m_fallback.whenOwnerAnswers(context, std::move(done));
        return;
    }
    QString type = m_offerTypes.contains(PasteboardType::passwordManagerHint) ? PasteboardType::passwordManagerHint
                                                                              : firstTextType(m_offerTypes);
    if (type.isEmpty() && !m_offerTypes.isEmpty()) {
        type = m_offerTypes.first();
    }
    if (m_ownSelection || type.isEmpty() || m_offerData.contains(type)) {
        done(true);
        return;
    }
    delete m_probe;
    const int fd = receive(type);
    if (fd < 0) {
        done(false);
        return;
    }
    QPointer<QObject> guard(context);
    wl_proxy* const offer = m_offer;
    m_probe = new PipeReader(
        fd, ownerAnswerTimeoutMs, [this, guard, offer, type, done = std::move(done)](std::optional<QByteArray> bytes) {
            if (bytes && offer == m_offer) {
                m_offerData.insert(type, *bytes);
            }
            if (guard) {
                done(bytes.has_value());
            }
            if (m_probe) {
                m_probe->deleteLater();
            }
        },
        this);
}

// The read end of a pipe the owner of the selection is asked to write `type` into; -1 when
// none could be made.
int DataControlPasteboard::receive(const QString& type) const
{
    int fds[2];
    if (!m_offer || ::pipe2(fds, O_CLOEXEC) != 0) {
        return -1;
    }
    wl_proxy_marshal_flags(m_offer, EXT_DATA_CONTROL_OFFER_V1_RECEIVE, nullptr, wl_proxy_get_version(m_offer), 0,
        type.toUtf8().constData(), fds[1]);
    ::close(fds[1]);
    m_connection.flush();
    return fds[0];
}

QByteArray DataControlPasteboard::readOffer(const QString& type) const
{
    const int fd = receive(type);
    if (fd < 0) {
        return {};
    }
    return PipeReader::readAll(fd, readIdleTimeoutMs, readTotalTimeoutMs).value_or(QByteArray {});
}

void DataControlPasteboard::clearContents()
{
    if (usesFallback()) {
        m_fallback.clearContents();
        return;
    }
    takeSelection(std::nullopt, false);
}

void DataControlPasteboard::write(const PasteboardContents& contents)
{
    if (usesFallback()) {
        m_fallback.write(contents);
        return;
    }
    QList<QPair<QString, QByteArray>> offered = contents.data;
    if (!contents.string.isEmpty()) {
        const QByteArray text = contents.string.toUtf8();
        for (const QString& type : textTypes) {
            const bool taken = std::any_of(offered.cbegin(), offered.cend(), [&](const auto& entry) { return entry.first == type; });
            if (!taken) {
                offered.append({type, text});
            }
        }
    }
    const bool hasPrimary = wl_proxy_get_version(m_device) >= m_protocol.primarySince;
    for (const bool primary : {false, true}) {
        if (primary && !hasPrimary) {
            break;
        }
        takeSelection(OwnSource {m_sources->createSource(m_manager, m_protocol.source, offered), offered}, primary);
    }
}

// Sets (or with no source clears) a selection. Our old source is let go after it, so the
// selection never passes through empty; the selection is ours from now on, whatever the echo.
void DataControlPasteboard::takeSelection(std::optional<OwnSource> source, bool primary)
{
    wl_proxy_marshal_flags(m_device, primary ? EXT_DATA_CONTROL_DEVICE_V1_SET_PRIMARY_SELECTION : EXT_DATA_CONTROL_DEVICE_V1_SET_SELECTION,
        nullptr, wl_proxy_get_version(m_device), 0, source ? source->source.proxy : nullptr);
    std::optional<OwnSource>& held = primary ? m_ownPrimary : m_ownSelection;
    releaseOwn(held);
    held = std::move(source);
    settleAfterOwnRequests();
    m_connection.flush();
    if (!primary) {
        delete m_probe;
        m_offerData.clear();
        ++m_changeCount;
        emit changed();
    }
}

void DataControlPasteboard::releaseOwn(std::optional<OwnSource>& held)
{
    if (held) {
        m_sources->release(held->source.id);
        held.reset();
    }
}

} // namespace norvelle
