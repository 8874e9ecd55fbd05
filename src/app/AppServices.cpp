#include "app/AppServices.h"

#include "account/NotesSyncService.h"
#include "account/SyncCoordinator.h"
#include "account/SyncCredentialStore.h"
#include "app/HotKeyManager.h"
#include "app/LaunchNotices.h"
#include "app/QuitWithUnsavedNotes.h"
#include "clipboard/ClipboardMonitor.h"
#include "core/CrashTelemetryService.h"
#include "platform/KeystrokeSynthesizer.h"
#include "platform/MainQueue.h"
#include "platform/SharedServices.h"
#include "platform/StatusItem.h"
#include "platform/WaylandConnection.h"
#include "platform/WaylandKeystrokeSynthesizer.h"
#include "sticky/NoteSyncHandoff.h"
#include "store/NoteMigrationService.h"
#include "store/NoteSaveFailureNotice.h"
#include "store/PersistenceController.h"
#include "store/StickyNote.h"
#include "store/StickyWindowKeys.h"
#include "store/UnsavedNotesRecovery.h"

namespace norvelle {

namespace {

constexpr double tidyDelay = 3.0;

// Shared: what it told the user once a run stays told.
KeystrokeSynthesizing* sessionKeystrokes()
{
    return &SharedServices::get<KeystrokeSynthesizing>([]() -> std::unique_ptr<KeystrokeSynthesizing> {
        if (WaylandConnection* wayland = WaylandConnection::session()) {
            return std::make_unique<WaylandKeystrokeSynthesizer>(wayland);
        }
        return std::make_unique<KeystrokeSynthesizer>();
    });
}

// The store's saves are watched from now on; what its load set aside is told.
void storeOpened(PersistenceController& store)
{
    NoteSaveFailureNotice::watch(store.viewContext());
    if (!store.filesSetAside().isEmpty()) {
        MainQueue::async([kept = store.filesSetAside().constFirst()] { LaunchNotices::tellNoteStoreSetAside(kept); });
    }
    if (!store.companionsSetAside().isEmpty()) {
        MainQueue::async([kept = store.companionsSetAside()] { LaunchNotices::tellNoteStoreCompanionsSetAside(kept); });
    }
}

// What the last run kept aside goes back into its notes, and on to sync like any change here.
void putBackUnsavedNotes(ObjectContext& context)
{
    const UnsavedNotesRecovery::Restored restored = UnsavedNotesRecovery::restore(context);
    for (const QString& key : restored.notes) {
        if (const auto note = context.existingObject<StickyNote>(key)) {
            NoteSyncHandoff::handOff(*note);
        }
    }
    if (!restored.notes.isEmpty() || !restored.keptAside.isEmpty()) {
        MainQueue::async([count = restored.notes.size(), keptAside = restored.keptAside] {
            LaunchNotices::tellUnsavedNotesPutBack(count, keptAside);
        });
    }
}

} // namespace

AppServices AppServices::live()
{
    AppServices services;
    services.openNoteStore = [] {
        PersistenceController& store = PersistenceController::shared();
        if (!store.loadError()) {
            storeOpened(store);
        }
        return store.loadError();
    };
    services.reopenNoteStore = [] {
        PersistenceController& store = PersistenceController::shared();
        if (!store.loadAgain(ObjectStore::viewContextLockWaitMs)) {
            return false;
        }
        storeOpened(store);
        return true;
    };
    services.explainUnopenableStore = [](const ObjectStoreError& error) {
        LaunchNotices::explainUnopenableStore(error, PersistenceController::storePath());
    };
    services.migrateNotes = [] {
        PersistenceController& store = PersistenceController::shared();
        ObjectContext& context = store.viewContext();
        // First: the migration completes a note that comes back without its title.
        putBackUnsavedNotes(context);
        NoteMigrationService::shared().migrate(context);
        // Once the launch has shown what it shows: with thousands of keys this takes a few ms.
        // Not if this store has gone by then.
        MainQueue::asyncAfter(
            tidyDelay, [&store] { StickyWindowKeys::dropThoseOfMissingNotes(store.container()); }, &context);
    };
    services.saveNoteStore = [] {
        PersistenceController::shared().save(QuitWithUnsavedNotes::unsavedNotesGivenUp() ? PersistenceController::Unsaved::dropped
                                                                                         : PersistenceController::Unsaved::keptAside);
    };
    services.startCrashTelemetry = [] {
        CrashTelemetryService& telemetry = CrashTelemetryService::shared();
        telemetry.reportPreviousRunCrash();
        telemetry.installSignalHandlers();
    };
    services.hotKeys = &HotKeyManager::shared();
    services.credentials = &SyncCredentialStore::shared();
    services.notesSync = &NotesSyncService::shared();
    services.syncCoordinator = &SyncCoordinator::shared();
    services.keystrokes = sessionKeystrokes();
    services.makeClipboardMonitor = [] { return std::make_unique<ClipboardMonitor>(); };
    services.frontmostApplication = &RunningApplication::frontmost;
    services.activateApplication = [](const RunningApplication& application) { application.activate(); };
    services.isTrayAvailable = &StatusItem::isTrayAvailable;
    return services;
}

} // namespace norvelle
