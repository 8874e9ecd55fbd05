#pragma once

#include "app/AppServices.h"
#include "core/AppDelegating.h"
#include "sticky/StickyControllerTable.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

class QAction;
class QMenu;
class QWidget;

namespace norvelle {

struct ClipEntry;
class ClipboardMonitor;
class CollaborationWindowController;
class MainAppWindowController;
class NoteStoreWait;
class OnboardingWindowController;
class Popover;
class RepeatingTimer;
class SettingsWindowController;
class StatusItem;
class WindowController;

// Regular while the workspace or settings window is on screen, accessory (tray only) otherwise.
// Only recorded: on this desktop each window shows in the task bar by itself, so no program-wide
// setting has to follow it.
enum class ActivationPolicy { regular = 0,
    accessory = 1 };

// Starts, wires and stops everything; owns the tray items, the clip popover, the clipboard
// history and every window. Main thread only; lives for the whole process.
class AppDelegate : public QObject, public AppDelegating {
    Q_OBJECT
public:
    explicit AppDelegate(AppServices services = AppServices::live(), QObject* parent = nullptr);
    ~AppDelegate() override;

    // The two ends of the process. The shutdown runs once, however often it is asked for, and
    // before Qt's quit closes any window. The launch returns false when the note store cannot
    // be opened: the user has been told, and the program ends without starting anything. A
    // store another program holds is no such failure: the tray, the hot keys and the clipboard
    // history start, and the notes follow once the store opens (NoteStoreWait). A launch a
    // command asked for (`requested`) runs that action and opens no window of its own.
    bool applicationDidFinishLaunching(std::optional<NorvelleShortcutAction> requested = std::nullopt);
    void applicationWillTerminate();
    // A later launch of the program asked this one to come forward; returns true.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);
    // Whether any of our windows is on screen (what a reopen request is told).
    bool hasVisibleWindows() const;

    void handleSessionEnded();
    // Re-arms the automatic sync after a sync switch changed.
    void restartAutoSyncTimer();
    bool isAutoSyncScheduled() const;
    // False while the launch waits for a store another program holds.
    bool isNoteStoreOpen() const { return !m_noteStoreWait; }

    // Tray items and the clip popover.
    void installStatusItems();
    void removeStatusItems();
    void toggleClipboardStrip();
    void closeClipboardPopover();
    void handleStickyStatusClick();
    void rememberPasteTarget();
    // Pastes a clip into the application the user came from.
    void pasteClip(const ClipEntry& entry);
    bool isShortcutHeldElsewhere(NorvelleShortcutAction action) const override;
    // What the action's hot key does; also asked for from the command line.
    void runShortcutAction(NorvelleShortcutAction action);
    // Sends the platform's paste keystroke (Shift+Insert) to the window with the keyboard.
    void postCommandV();

    // Windows and the activation policy.
    void openMainWindow();
    void openSettings(const std::optional<QString>& pane = std::nullopt) override;
    void showOnboarding();
    void openCollaboration(StickyNote& note) override;
    void observePrimaryWindow(WindowController* controller);
    void updateActivationPolicy();
    ActivationPolicy activationPolicy() const { return m_activationPolicy; }

    // Notes and their sticky windows: AppDelegateNotes.cpp.
    void createNewSticky(const QString& text) override;
    void openSticky(StickyNote& note) override;
    // The open sticky windows, keyed by stickyID (the absolute string of the note's object URI).
    bool hasStickyWindow(const QString& stickyID) const;

    ClipboardMonitor& clipboardMonitor() override { return *m_clipboardMonitor; }

    // What tests and the tray look at.
    StatusItem* clipStatusItem() const { return m_clipStatusItem.get(); }
    StatusItem* stickyStatusItem() const { return m_stickyStatusItem.get(); }
    StickyControllerTable& stickyControllers() { return m_stickyControllers; }
    // Null until the clip strip is first opened.
    Popover* clipboardPopover() const { return m_clipboardPopover.get(); }
    const std::optional<RunningApplication>& pasteTargetApp() const { return m_pasteTargetApp; }
    MainAppWindowController* mainAppWindowController() const { return m_mainAppWindowController.get(); }
    SettingsWindowController* settingsWindowController() const { return m_settingsWindowController.get(); }
    OnboardingWindowController* onboardingWindowController() const { return m_onboardingWindowController.get(); }
    CollaborationWindowController* collaborationWindowController() const { return m_collaborationWindowController.get(); }
    // "Settings…" (Ctrl+,), in every window of ours and in the tray menus.
    QAction* settingsAction() const { return m_settingsAction; }
    // "Quit Norvelle" (Ctrl+Q, in every window of ours) in the tray menus.
    QAction* quitAction() const { return m_quitAction; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void installHotKeys();
    void registerHotKeys();
    // What the launch does with the notes, once the store is open.
    void noteStoreDidOpen();
    void startAutoSync();
    // True while the notes are not there yet, after telling the user why.
    bool waitsForNoteStore();
    void decideFirstWindow();
    void pullBeforeQuit();
    void showAndActivate(WindowController& controller);
    // Lets "Settings…" (Ctrl+,) work while `window` has the keyboard.
    void offerSettings(QWidget& window);
    void primaryWindowWillClose();
    // The clip list the popover hosts.
    std::unique_ptr<QWidget> makeClipboardStrip();

    AppServices m_services;

    StickyControllerTable m_stickyControllers;
    std::unique_ptr<StatusItem> m_clipStatusItem;
    std::unique_ptr<StatusItem> m_stickyStatusItem;
    std::unique_ptr<Popover> m_clipboardPopover;
    const std::unique_ptr<ClipboardMonitor> m_clipboardMonitor;
    std::unique_ptr<MainAppWindowController> m_mainAppWindowController;
    std::unique_ptr<SettingsWindowController> m_settingsWindowController;
    std::unique_ptr<CollaborationWindowController> m_collaborationWindowController;
    std::unique_ptr<OnboardingWindowController> m_onboardingWindowController;
    std::optional<RunningApplication> m_pasteTargetApp;
    std::unique_ptr<RepeatingTimer> m_autoSyncTimer;
    std::unique_ptr<NoteStoreWait> m_noteStoreWait;
    // The launch ran a command's action: the store opening later picks no first window either.
    bool m_launchedForAction = false;
    bool m_didPromptAccessibilityPaste = false;
    QStringList m_toldHeldHotKeys; // "Shift+Super+V (Clipboard history)", as last told

    ActivationPolicy m_activationPolicy = ActivationPolicy::regular;
    QHash<WindowController*, QMetaObject::Connection> m_primaryWindowObservers;
    std::unique_ptr<QMenu> m_trayMenu;
    QAction* m_settingsAction = nullptr;
    QAction* m_quitAction = nullptr;
    bool m_terminated = false;
};

} // namespace norvelle
