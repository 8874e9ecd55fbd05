#pragma once

#include "objectstore/ObjectStoreError.h"
#include "platform/RunningApplication.h"

#include <functional>
#include <memory>
#include <optional>

namespace norvelle {

class ClipboardMonitor;
class HotKeyManager;
class KeystrokeSynthesizing;
class NotesSyncService;
class SyncCoordinator;
class SyncCredentialStore;

// What the application delegate starts, stops and calls on: the process-wide services in the
// program, stand-ins in tests.
struct AppServices {
    // The note store: opened first at launch, migrated after the crash report (which also puts
    // back the notes the last run could not save), saved last. Opening the store says why it
    // failed; the launch then explains it to the user.
    std::function<std::optional<ObjectStoreError>()> openNoteStore;
    std::function<void(const ObjectStoreError&)> explainUnopenableStore;
    // After an open that failed with an error that may pass (Code::Unavailable: another program
    // held the store): tries again, waiting no longer than a save does; true once it is open.
    std::function<bool()> reopenNoteStore;
    std::function<void()> migrateNotes;
    std::function<void()> saveNoteStore;
    // Reports the crash of the previous run, then installs the crash signal handlers.
    std::function<void()> startCrashTelemetry;

    HotKeyManager* hotKeys = nullptr;
    SyncCredentialStore* credentials = nullptr;
    NotesSyncService* notesSync = nullptr;
    SyncCoordinator* syncCoordinator = nullptr;
    KeystrokeSynthesizing* keystrokes = nullptr;

    std::function<std::unique_ptr<ClipboardMonitor>()> makeClipboardMonitor;
    std::function<std::optional<RunningApplication>()> frontmostApplication;
    std::function<void(const RunningApplication&)> activateApplication;
    std::function<bool()> isTrayAvailable;

    // The real ones.
    static AppServices live();
};

} // namespace norvelle
