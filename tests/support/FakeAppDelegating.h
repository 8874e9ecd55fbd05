#pragma once

#include "core/AppDelegating.h"

#include <QSet>
#include <QStringList>

#include <cstdlib>

namespace norvelle::test {

// An application delegate that keeps a table of window keys and logs every call as
// "<call>:<argument>".
class FakeAppDelegating : public AppDelegating {
public:
    QStringList calls;
    QSet<QString> openWindows;

    void openMainWindow() override { calls << "openMainWindow:"; }
    void openSettings(const std::optional<QString>& pane) override { calls << "openSettings:" + pane.value_or(""); }
    void openCollaboration(StickyNote&) override { calls << "openCollaboration:"; }
    void restartAutoSyncTimer() override { calls << "restartAutoSyncTimer:"; }
    void createNewSticky(const QString& text) override { calls << "createNewSticky:" + text; }
    void openSticky(StickyNote&) override { calls << "openSticky:"; }

    bool hasStickyWindow(const QString& stickyID) const override { return openWindows.contains(stickyID); }

    ClipboardMonitor& clipboardMonitor() override { std::abort(); }
    void pasteClip(const ClipEntry&) override { calls << "pasteClip:"; }
    bool isShortcutHeldElsewhere(NorvelleShortcutAction) const override { return false; }
};

} // namespace norvelle::test
