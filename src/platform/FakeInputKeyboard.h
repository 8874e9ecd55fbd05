#pragma once

#include "platform/PasteChordSender.h"

#include <memory>

struct org_kde_kwin_fake_input;

namespace norvelle {

class WaylandConnection;

// Types the paste chord through KWin's fake input. KWin offers it only to programs whose
// desktop entry names it in X-KDE-Wayland-Interfaces.
class FakeInputKeyboard : public PasteChordSender {
public:
    // Null when `connection` does not offer fake input with keys (version 4 and later).
    static std::unique_ptr<FakeInputKeyboard> offeredBy(WaylandConnection* connection);
    ~FakeInputKeyboard() override;

    QString name() const override;
    void sendPasteChord(std::function<void(bool typed)> done) override;

private:
    explicit FakeInputKeyboard(WaylandConnection* connection);

    WaylandConnection* m_connection;
    org_kde_kwin_fake_input* m_input = nullptr;
};

} // namespace norvelle
