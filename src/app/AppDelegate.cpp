#include "app/AppDelegate.h"

#include "account/AuthService.h"
#include "account/CollaborationWindowController.h"
#include "account/NotesSyncService.h"
#include "account/SessionIssuer.h"
#include "account/SyncCoordinator.h"
#include "account/SyncCredentialStore.h"
#include "app/HeldHotKeysNotice.h"
#include "app/HotKeyManager.h"
#include "app/LaunchNotices.h"
#include "app/NoteStoreWait.h"
#include "app/QuitWithUnsavedNotes.h"
#include "clipboard/ClipboardMonitor.h"
#include "core/NorvelleShortcutsProfile.h"
#include "onboarding/OnboardingWindowController.h"
#include "platform/ColorPanel.h"
#include "platform/LoginItem.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/Popover.h"
#include "platform/RepeatingTimer.h"
#include "platform/StatusItem.h"
#include "platform/StoredSettings.h"
#include "platform/SystemLog.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsWindowController.h"
#include "store/PersistenceController.h"
#include "store/StickyNote.h"
#include "ui/NorvelleStyle.h"
#include "workspace/MainAppWindowController.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace norvelle {

namespace {

constexpr double autoSyncInterval = 180.0;
constexpr double autoSyncTolerance = 20.0;
constexpr double firstSyncDelay = 2.0;
// What the pull at quit may take of the quit: enough for a server on the network to answer,
// short enough that one that does not answer never holds the quit.
constexpr int quitPullMs = 200;

} // namespace

AppDelegate::AppDelegate(AppServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_clipboardMonitor(m_services.makeClipboardMonitor())
    , m_trayMenu(std::make_unique<QMenu>())
{
    m_settingsAction = new QAction(QStringLiteral("Settings…"), this);
    m_settingsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    m_settingsAction->setShortcutContext(Qt::ApplicationShortcut);
    connect(m_settingsAction, &QAction::triggered, this, [this] { openSettings(); });
    m_trayMenu->addAction(m_settingsAction);
    m_quitAction = m_trayMenu->addAction(QStringLiteral("Quit Norvelle"), this, [this] {
        if (isNoteStoreOpen()) {
            QuitWithUnsavedNotes::request(PersistenceController::shared().viewContext());
        } else {
            QCoreApplication::quit();
        }
    });
    m_quitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(&m_stickyControllers, &StickyControllerTable::duplicated, this, &AppDelegate::openSticky);
}

AppDelegate::~AppDelegate() = default;

bool AppDelegate::applicationDidFinishLaunching(std::optional<NorvelleShortcutAction> requested)
{
    useNorvelleStyle();
    if (const std::optional<ObjectStoreError> error = m_services.openNoteStore()) {
        if (error->code() != ObjectStoreError::Code::Unavailable) {
            m_services.explainUnopenableStore(*error);
            return false;
        }
        m_noteStoreWait = std::make_unique<NoteStoreWait>(*error, m_services.reopenNoteStore, [this] { noteStoreDidOpen(); });
    }
    QCoreApplication::instance()->installEventFilter(this);
    m_services.startCrashTelemetry();
    if (isNoteStoreOpen()) {
        m_services.migrateNotes();
    }
    m_activationPolicy = ActivationPolicy::accessory;
    ColorPanel::shared().close();
    installStatusItems();
    if (!m_services.isTrayAvailable()) {
        SystemLog("app").notice("No system tray on this desktop: the tray items cannot show; the hot keys still work");
    }
    installHotKeys();
    NotificationCenter::defaultCenter().addObserver(AuthService::sessionEndedNotification, this, [this](const Notification&) {
        MainQueue::async([this] { handleSessionEnded(); }, this);
    });
    // Either sync switch, wherever it is turned.
    connect(&UserDefaults::standard(), &UserDefaults::changed, this, [this](const QString& key) {
        if (key == storedSettings::syncEnabled.key || key == storedSettings::autoSyncEnabled.key) {
            restartAutoSyncTimer();
        }
    });
    m_clipboardMonitor->start();

    UserDefaults& defaults = UserDefaults::standard();
    if (!storedSettings::didMigrateWorkspaceLaunchDefault.value()) {
        storedSettings::didMigrateWorkspaceLaunchDefault.set(true);
        defaults.remove(storedSettings::openWorkspaceOnLaunch.key);
    }
    SessionIssuer::carryOverFromSettings(*m_services.credentials);
    if (const std::optional<QString> error = LoginItem::mendIfStale()) {
        SystemLog("app").error(QStringLiteral("The launch-at-login entry names another program and could not be written again: %1").arg(*error));
    }
    m_launchedForAction = requested.has_value();
    if (requested) {
        MainQueue::async([this, action = *requested] { runShortcutAction(action); }, this);
    } else if (isNoteStoreOpen()) {
        decideFirstWindow();
    }
    const QString settingsKept = defaults.unreadableFileKept();
    if (!settingsKept.isEmpty()) {
        MainQueue::async([settingsKept] { LaunchNotices::tellUnreadableSettings(settingsKept); }, this);
    }
    if (isNoteStoreOpen()) {
        startAutoSync();
    }
    return true;
}

void AppDelegate::noteStoreDidOpen()
{
    // Its timer is what runs this.
    m_noteStoreWait.release()->deleteLater();
    m_services.migrateNotes();
    if (!m_launchedForAction) {
        decideFirstWindow();
    }
    startAutoSync();
}

// Every sync writes what the server sends into the notes.
void AppDelegate::startAutoSync()
{
    restartAutoSyncTimer();
    MainQueue::asyncAfter(
        firstSyncDelay, [this] { m_services.notesSync->syncNowIfEnabled(); }, this);
}

bool AppDelegate::waitsForNoteStore()
{
    if (m_noteStoreWait) {
        m_noteStoreWait->remind();
    }
    return !isNoteStoreOpen();
}

void AppDelegate::decideFirstWindow()
{
    if (!storedSettings::hasCompletedOnboarding.value() && !m_services.credentials->load()) {
        MainQueue::async([this] { showOnboarding(); }, this);
    } else if (storedSettings::openWorkspaceOnLaunch.value() || !m_services.isTrayAvailable()) {
        // Without a tray nothing else would show that the program runs.
        MainQueue::async([this] { openMainWindow(); }, this);
    }
}

void AppDelegate::installHotKeys()
{
    if (!m_services.hotKeys) {
        return;
    }
    m_services.hotKeys->onTrigger = [delegate = QPointer<AppDelegate>(this)](NorvelleShortcutAction action) {
        if (delegate) {
            delegate->runShortcutAction(action);
        }
    };
    registerHotKeys();
    NotificationCenter::defaultCenter().addObserver(shortcutsChangedNotification(), this,
        [this](const Notification&) { registerHotKeys(); });
}

void AppDelegate::runShortcutAction(NorvelleShortcutAction action)
{
    switch (action) {
    case NorvelleShortcutAction::openWorkspace: openMainWindow(); break;
    case NorvelleShortcutAction::newNote: createNewSticky(QString()); break;
    case NorvelleShortcutAction::clipboardHistory: toggleClipboardStrip(); break;
    }
}

bool AppDelegate::isShortcutHeldElsewhere(NorvelleShortcutAction action) const
{
    if (!m_services.hotKeys) {
        return false;
    }
    const auto& held = m_services.hotKeys->heldElsewhere();
    return std::find(held.begin(), held.end(), action) != held.end();
}

// A shortcut another program holds would otherwise just do nothing: the user is told, once for
// each new set of them.
void AppDelegate::registerHotKeys()
{
    m_services.hotKeys->registerAll();
    const NorvelleShortcutsProfile profile = loadShortcutsProfile();
    QStringList held;
    for (NorvelleShortcutAction action : m_services.hotKeys->heldElsewhere()) {
        held << QStringLiteral("%1 (%2)").arg(profile.label(action), shortcutActionTitle(action));
    }
    if (held == m_toldHeldHotKeys) {
        return;
    }
    m_toldHeldHotKeys = held;
    if (!held.isEmpty()) {
        HeldHotKeysNotice::tell(held);
    }
}

// Qt's quit closes every window before the event loop ends, and a closing sticky window marks
// its note closed: the shutdown has to run first. Ctrl+Q is taken here, before any window of ours
// sees it, so that no control eats it and a window that holds no action (a notice, the clip
// strip) quits too.
bool AppDelegate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
        applicationWillTerminate();
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (QKeySequence(key->keyCombination()) == m_quitAction->shortcut()) {
            if (!key->isAutoRepeat()) {
                m_quitAction->trigger();
            }
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void AppDelegate::applicationWillTerminate()
{
    if (m_terminated) {
        return;
    }
    m_terminated = true;
    m_clipboardMonitor->setItems({});
    NotificationCenter::defaultCenter().post(ClipboardMonitor::historyChangedNotification);
    removeStatusItems();
    m_stickyControllers.releaseAllAtQuit();
    m_services.syncCoordinator->flush();
    if (m_autoSyncTimer) {
        m_autoSyncTimer->invalidate();
    }
    // Without the store there is nothing to pull into, nor to save.
    if (isNoteStoreOpen()) {
        pullBeforeQuit();
        m_services.saveNoteStore();
    }
    m_noteStoreWait.reset();
    UserDefaults::standard().synchronize();
}

// The event loop ends with the quit, and with it every request still under way: the pull gets
// a short bounded wait of its own, without taking input meanwhile.
void AppDelegate::pullBeforeQuit()
{
    QEventLoop wait;
    const QPointer<QEventLoop> waiting(&wait);
    const auto ended = std::make_shared<bool>(false);
    m_services.notesSync->syncNowIfEnabled([waiting, ended](const std::optional<ServiceError>&) {
        *ended = true;
        if (waiting) {
            waiting->quit();
        }
    });
    if (*ended) {
        return;
    }
    QTimer::singleShot(quitPullMs, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
}

void AppDelegate::handleSessionEnded()
{
    if (m_mainAppWindowController) {
        m_mainAppWindowController->close();
    }
    m_primaryWindowObservers.remove(m_mainAppWindowController.get());
    m_mainAppWindowController.reset();
    if (m_settingsWindowController) {
        m_settingsWindowController->close();
    }
    m_primaryWindowObservers.remove(m_settingsWindowController.get());
    m_settingsWindowController.reset();
    m_activationPolicy = ActivationPolicy::accessory;
    if (!m_onboardingWindowController) {
        showOnboarding();
    } else if (!m_onboardingWindowController->window()->isVisible()) {
        // Closed without finishing: bring it back rather than leave no window at all.
        showAndActivate(*m_onboardingWindowController);
    }
}

void AppDelegate::restartAutoSyncTimer()
{
    if (m_autoSyncTimer) {
        m_autoSyncTimer->invalidate();
        m_autoSyncTimer.reset();
    }
    // The store's opening starts it.
    if (!isNoteStoreOpen() || !storedSettings::syncEnabled.value() || !storedSettings::autoSyncEnabled.value()) {
        return;
    }
    m_autoSyncTimer = std::make_unique<RepeatingTimer>(autoSyncInterval, autoSyncTolerance,
        [sync = m_services.notesSync] { sync->syncNowIfEnabled(); });
}

bool AppDelegate::isAutoSyncScheduled() const
{
    return m_autoSyncTimer && m_autoSyncTimer->isValid();
}

} // namespace norvelle
