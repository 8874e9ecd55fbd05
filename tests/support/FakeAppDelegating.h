#pragma once

#include "core/AppDelegating.h"

#include <QStringList>

#include <cstdlib>

namespace norvelle::test {

// An application delegate that logs every call as "<call>:<argument>".
class FakeAppDelegating : public AppDelegating {
public:
    QStringList calls;

    void openSettings(const std::optional<QString>& pane) override { calls << "openSettings:" + pane.value_or(""); }
    void openCollaboration(StickyNote&) override { calls << "openCollaboration:"; }
    void createNewSticky(const QString& text) override { calls << "createNewSticky:" + text; }
    void openSticky(StickyNote&) override { calls << "openSticky:"; }

    ClipboardMonitor& clipboardMonitor() override { std::abort(); }
    bool isShortcutHeldElsewhere(NorvelleShortcutAction) const override { return false; }
};

} // namespace norvelle::test
