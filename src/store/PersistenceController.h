#pragma once

// The note database: one store, loaded once, read and written through its view context on
// the main thread.
//
//     ObjectContext& context = PersistenceController::shared().viewContext();
//     auto notes = context.fetch(StickyNote::fetchRequestNewestFirst());
//     notes.front()->setIsPinned(true);
//     PersistenceController::shared().save();   // quiet; context.save() returns the error
//
// Tests and previews build their own with PersistenceController(true): a store in memory
// that never touches the disk.

#include "objectstore/ObjectContext.h"
#include "objectstore/ObjectStore.h"
#include "objectstore/ObjectStoreError.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace norvelle {

class PersistenceController {
public:
    // The process's controller, loading the store on first use.
    static PersistenceController& shared();

    // Loads the store at storePath(), or one in memory. When storePath() is a symbolic link,
    // everything below happens to the file it names, and the link stays; a link that names
    // nothing fails the load at once and is left as it is. A -wal or -shm beside the store that
    // is not a regular file is moved aside first, and the store opens without it. A store file
    // that is damaged, of an incompatible model or of another program is moved aside with its
    // companions and an empty store is loaded; when one of them cannot be renamed, all stay and
    // the load fails. Nothing is deleted. Any other failure (locked, read-only, full, a companion
    // this user may not read and write) is tried once more and leaves the files as they are.
    // When the second load fails too, loadError() says why and the controller must not be used.
    // Each load waits up to `lockWaitMs` for a lock another program holds (negative: a few
    // seconds).
    explicit PersistenceController(bool inMemory = false, int lockWaitMs = -1);
    ~PersistenceController();
    PersistenceController(const PersistenceController&) = delete;
    PersistenceController& operator=(const PersistenceController&) = delete;

    // Why the store could not be loaded (none when it is ready).
    const std::optional<ObjectStoreError>& loadError() const { return m_loadError; }
    // Whether the failed load may go through later: another program held the store, the disk
    // was full.
    bool mayLoadLater() const { return m_loadError && m_loadError->code() == ObjectStoreError::Code::Unavailable; }
    // Loads again a store that mayLoadLater(), as the constructor does; true once it is ready.
    bool loadAgain(int lockWaitMs);

    // How long the program's own controller waits at launch for a lock another program holds:
    // the launch goes on without the notes rather than wait out a long hold.
    static constexpr int launchLockWaitMs = 250;

    // The container named "Norvelle".
    ObjectStore& container();
    ObjectContext& viewContext() { return container().viewContext(); }

    // What becomes of the changes when the last save cannot write them.
    enum class Unsaved { keptAside,
        dropped };
    // Saves the view context when it has changes, as the program ends: it waits a few seconds
    // for a lock another program holds. Before that wait the unsaved notes go to
    // UnsavedNotesRecovery's file, unless the user chose to drop them; it is removed again when
    // the save goes through. A failure is logged only; the changes stay in the context.
    void save(Unsaved unsaved = Unsaved::keptAside);

    // Where the files a failed load moved aside went (empty when the store loaded at once).
    QStringList filesSetAside() const { return m_filesSetAside; }
    // Where a -wal or -shm that was not a regular file went; the store opened as it was.
    QStringList companionsSetAside() const { return m_companionsSetAside; }

    // The model: the entities "StickyNote" and "ClipItem".
    static const ObjectModel& model();
    // The "Norvelle" folder in the data folder, and the store file in it.
    static QString storeDirectory();
    static QString storePath();

private:
    void load(bool inMemory, int lockWaitMs);

    std::unique_ptr<ObjectStore> m_container;
    QStringList m_filesSetAside;
    QStringList m_companionsSetAside;
    std::optional<ObjectStoreError> m_loadError;
};

} // namespace norvelle
