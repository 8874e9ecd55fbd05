#pragma once

#include "core/NorvelleShortcutAction.h"

#include <QString>

#include <optional>

// What the windows of the lower libraries ask of the application delegate, without depending
// on src/app. The delegate hands itself to the windows it opens:
//
//     m_mainAppWindowController = std::make_unique<MainAppWindowController>(this);
//
// A window built without one (tested or measured alone) does nothing where it would ask.
// Main thread only.

namespace norvelle {

class ClipboardMonitor;
class StickyNote;

class AppDelegating {
public:
    // Windows.
    // Without a pane the settings open where they were; with one they switch to it.
    virtual void openSettings(const std::optional<QString>& pane = std::nullopt) = 0;
    virtual void openCollaboration(StickyNote& note) = 0;

    // Notes: a new note (empty text for a blank one) is saved and opened in its sticky window;
    // opening a note that already has a window brings that window forward.
    virtual void createNewSticky(const QString& text) = 0;
    virtual void openSticky(StickyNote& note) = 0;

    // Clipboard: the one history of the process.
    virtual ClipboardMonitor& clipboardMonitor() = 0;

    // Hot keys: whether another program holds the keys of `action`'s shortcut, so that it does
    // nothing here.
    virtual bool isShortcutHeldElsewhere(NorvelleShortcutAction action) const = 0;

protected:
    AppDelegating() = default;
    virtual ~AppDelegating() = default;
    AppDelegating(const AppDelegating&) = delete;
    AppDelegating& operator=(const AppDelegating&) = delete;
};

} // namespace norvelle
