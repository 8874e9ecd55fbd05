#pragma once

#include "platform/DataControlSourceServer.h"
#include "platform/Pasteboard.h"

#include <QHash>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

struct wl_callback;
struct wl_proxy;

namespace norvelle {

class PipeReader;
class WaylandConnection;

// The general pasteboard of a Wayland session whose compositor offers data-control (ext, else
// wlr): it sees every change of the seat's selection whoever has focus, reads an offer through
// a pipe the owner writes into, and takes the selection (and the primary one) with a source of
// its own. Changes it makes itself count at once, and the compositor's echo of them does not
// count again. Once the compositor is lost it carries on over `fallback`. Main thread only; our
// sources are served from a thread of their own.
class DataControlPasteboard final : public Pasteboard {
    Q_OBJECT
public:
    // Null when the compositor offers no data-control manager or no seat.
    static std::unique_ptr<DataControlPasteboard> create(WaylandConnection& connection, Pasteboard& fallback);
    ~DataControlPasteboard() override;

    // The protocol in use, as its definition names it.
    QString protocolName() const;

    qint64 changeCount() const override { return m_changeCount; }
    QStringList types() const override;
    QByteArray data(const QString& type) const override;
    QString string() const override;
    void whenOwnerAnswers(QObject* context, std::function<void(bool answered)> done) override;
    void clearContents() override;
    void write(const PasteboardContents& contents) override;

    struct Protocol;
    // One of our sources, and what it offers.
    struct OwnSource {
        DataControlSourceServer::Source source;
        DataControlSourceServer::Offered offered;
    };

private:
    DataControlPasteboard(WaylandConnection& connection, Pasteboard& fallback, const Protocol& protocol, wl_proxy* manager);

    static void onDataOffer(void* data, wl_proxy* device, wl_proxy* offer);
    static void onSelection(void* data, wl_proxy* device, wl_proxy* offer);
    static void onFinished(void* data, wl_proxy* device);
    static void onPrimarySelection(void* data, wl_proxy* device, wl_proxy* offer);
    static void onOffer(void* data, wl_proxy* offer, const char* type);
    static void onSettled(void* data, wl_callback* callback, uint32_t);

    bool usesFallback() const { return !m_device; }
    void settleAfterOwnRequests();
    void takeSelection(std::optional<OwnSource> source, bool primary);
    void releaseOwn(std::optional<OwnSource>& held);
    void dropOffer(wl_proxy* offer);
    void fallBack(const QString& why);
    int receive(const QString& type) const;
    QByteArray readOffer(const QString& type) const;

    WaylandConnection& m_connection;
    Pasteboard& m_fallback;
    const Protocol& m_protocol;
    wl_proxy* m_manager;
    wl_proxy* m_device = nullptr;
    qint64 m_changeCount = 0;
    // Selection events before the compositor has handled our own requests are their echo.
    std::vector<wl_callback*> m_settling;
    QHash<wl_proxy*, QStringList> m_newOffers; // announced, not yet named the selection
    wl_proxy* m_offer = nullptr; // the latest selection the compositor named; null when none
    QStringList m_offerTypes;
    mutable QHash<QString, QByteArray> m_offerData; // what was read of m_offer
    std::unique_ptr<DataControlSourceServer> m_sources;
    std::optional<OwnSource> m_ownSelection; // while the selection is ours
    std::optional<OwnSource> m_ownPrimary;
    QPointer<PipeReader> m_probe;
};

} // namespace norvelle
