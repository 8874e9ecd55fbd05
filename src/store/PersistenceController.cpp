#include "store/PersistenceController.h"

#include "objectstore/SqliteConnection.h"
#include "platform/AppPaths.h"
#include "platform/SharedServices.h"
#include "platform/SystemLog.h"
#include "store/ClipItem.h"
#include "store/StickyNote.h"
#include "store/UnsavedNotesRecovery.h"

#include <cstdio>
#include <cstdlib>

namespace norvelle {

namespace {

const SystemLog& logger()
{
    static const SystemLog log(QStringLiteral("store"));
    return log;
}

[[noreturn]] void stopWithFatalError(const QString& message)
{
    logger().fault(message);
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

std::unique_ptr<ObjectStore> openStore(const QString& path, std::optional<ObjectStoreError>& error, int lockWaitMs)
{
    if (path != ObjectStore::inMemoryPath && !AppPaths::ensureDirectory(PersistenceController::storeDirectory())) {
        error = ObjectStoreError(ObjectStoreError::Code::CannotOpen,
            QStringLiteral("The folder %1 cannot be created").arg(PersistenceController::storeDirectory()));
        return nullptr;
    }
    return ObjectStore::open(path, PersistenceController::model(), error, lockWaitMs);
}

} // namespace

PersistenceController& PersistenceController::shared()
{
    return SharedServices::get<PersistenceController>([] { return std::make_unique<PersistenceController>(false, launchLockWaitMs); });
}

PersistenceController::PersistenceController(bool inMemory, int lockWaitMs)
{
    load(inMemory, lockWaitMs);
}

bool PersistenceController::loadAgain(int lockWaitMs)
{
    if (m_container) {
        return true;
    }
    if (!mayLoadLater()) {
        return false;
    }
    m_loadError.reset();
    load(false, lockWaitMs);
    return bool(m_container);
}

void PersistenceController::load(bool inMemory, int lockWaitMs)
{
    std::optional<ObjectStoreError> error;
    // Once, before anything else: the checks, the companions and the files set aside are all
    // those of the file a link names.
    const QString path = inMemory ? ObjectStore::inMemoryPath : ObjectStore::resolvedPath(storePath(), error);
    if (error) {
        m_loadError = error;
        logger().fault(QStringLiteral("The note store cannot be opened: ") + error->localizedDescription());
        return;
    }
    if (!inMemory) {
        ObjectStore::moveStrayCompanionsAside(path, &m_companionsSetAside);
    }
    if (!m_companionsSetAside.isEmpty()) {
        logger().error(QStringLiteral("Files beside the note store that were not regular files were moved aside to: ")
            + m_companionsSetAside.join(", "));
    }
    m_container = openStore(path, error, lockWaitMs);
    if (m_container) {
        return;
    }
    if (inMemory) {
        m_loadError = error;
        logger().fault(QStringLiteral("The note store in memory cannot be loaded: ") + error->localizedDescription());
        return;
    }
    logger().error(QStringLiteral("The note store cannot be loaded: ") + error->localizedDescription());
    // Only a file that is unusable in itself makes way for an empty store, and its notes stay
    // in the files set aside for a recovery. A store that is locked, read-only or on a full
    // disk is left where it is: an empty store in its place would hide every note.
    if (error->isUnusableFile()) {
        QString failure;
        if (!ObjectStore::moveFilesAside(path, &m_filesSetAside, &failure)) {
            // An empty store beside files that stayed would take up their log or hide them.
            m_loadError = ObjectStoreError(ObjectStoreError::Code::CannotOpen,
                QStringLiteral("%1, and it could not be set aside: %2").arg(error->localizedDescription(), failure));
            logger().fault(QStringLiteral("The note store cannot be opened: ") + m_loadError->localizedDescription());
            return;
        }
        logger().error(QStringLiteral("The note store files were moved aside to: ") + m_filesSetAside.join(", "));
    }
    m_container = openStore(path, error, lockWaitMs);
    if (!m_container) {
        m_loadError = error;
        logger().fault(QStringLiteral("The note store cannot be opened: ") + error->localizedDescription());
    }
}

ObjectStore& PersistenceController::container()
{
    if (!m_container) {
        // The launch stops before anything reads an unopened store: reaching here is a fault.
        stopWithFatalError(QStringLiteral("The note store was used although it could not be opened: ")
            + m_loadError->localizedDescription());
    }
    return *m_container;
}

PersistenceController::~PersistenceController() = default;

void PersistenceController::save(Unsaved unsaved)
{
    if (!viewContext().hasChanges() || !viewContext().save()) {
        return;
    }
    // Kept first: a logout ends the program after a few seconds, whether or not the wait below
    // is over.
    bool keptAside = false;
    if (unsaved == Unsaved::keptAside) {
        const std::optional<QString> failure = UnsavedNotesRecovery::keep(viewContext());
        keptAside = !failure;
        if (failure) {
            logger().error(QStringLiteral("The unsaved notes could not be kept aside: ") + *failure);
        }
    }
    // The last save as the program ends: no window is left to answer, and a lock another program
    // holds for a moment must not cost what was typed.
    SqliteConnection& connection = container().mainConnection();
    connection.setLockWaitMs(SqliteConnection::defaultLockWaitMs);
    const std::optional<ObjectStoreError> error = viewContext().save();
    connection.setLockWaitMs(ObjectStore::viewContextLockWaitMs);
    if (!error) {
        if (keptAside) {
            UnsavedNotesRecovery::discard();
        }
        return;
    }
    logger().error(QStringLiteral("The notes could not be saved: ") + error->localizedDescription()
        + (keptAside ? QStringLiteral("; they were kept in ") + UnsavedNotesRecovery::path() : QString()));
}

const ObjectModel& PersistenceController::model()
{
    static const ObjectModel model {QStringLiteral("Norvelle"), {&StickyNote::entity(), &ClipItem::entity()}};
    return model;
}

QString PersistenceController::storeDirectory()
{
    return AppPaths::applicationSupportDirectory() + QStringLiteral("/Norvelle");
}

QString PersistenceController::storePath()
{
    return storeDirectory() + QStringLiteral("/Norvelle.sqlite");
}

} // namespace norvelle
