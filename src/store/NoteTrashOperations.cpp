#include "store/NoteTrashOperations.h"

#include "objectstore/ObjectContext.h"
#include "platform/NotificationCenter.h"
#include "store/StickyNote.h"
#include "store/StickyWindowKeys.h"

#include <QDateTime>

namespace norvelle {

namespace {

const QString localDevice = QStringLiteral("local-device");

QString keyOf(const StickyNote& note)
{
    return note.objectID().uriString();
}

void markChanged(StickyNote& note, const QDateTime& now)
{
    note.setUpdatedAt(note.changeDate(now));
    note.setVersion(note.version() + 1);
    note.setUpdatedBy(localDevice);
}

void restore(StickyNote& note, const QDateTime& now)
{
    note.setDeletedAt(QDateTime());
    markChanged(note, now);
}

void tell(const QString& notification, const QString& key)
{
    NotificationCenter::defaultCenter().post(notification, nullptr, {{NoteTrashOperations::noteKey, key}});
}

// The window stays in its table until its own closing takes it out.
void closeWindowOf(const QString& key)
{
    tell(NoteTrashOperations::noteTrashedNotification(), key);
}

void forgetWindowOf(const QString& key)
{
    tell(NoteTrashOperations::noteDeletingNotification(), key);
}

void deleteFrom(ObjectContext& context, StickyNote& note)
{
    if (auto object = context.existingObject(note.objectID())) {
        context.deleteObject(object);
    }
}

ObjectContext* contextOfFirst(const NoteTrashOperations::NoteList& notes)
{
    return notes.empty() || !notes.front() ? nullptr : notes.front()->managedObjectContext();
}

} // namespace

const QString& NoteTrashOperations::noteTrashedNotification()
{
    static const QString name = QStringLiteral("norvelleNoteTrashed");
    return name;
}

const QString& NoteTrashOperations::noteDeletingNotification()
{
    static const QString name = QStringLiteral("norvelleNoteDeleting");
    return name;
}

void NoteTrashOperations::restoreNoteFromTrash(StickyNote& note)
{
    ObjectContext* context = note.managedObjectContext();
    if (!context) {
        return;
    }
    restore(note, QDateTime::currentDateTimeUtc());
    context->save();
}

void NoteTrashOperations::restoreNotesFromTrash(const NoteList& notes)
{
    ObjectContext* context = contextOfFirst(notes);
    if (!context) {
        return;
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const auto& note : notes) {
        if (note) {
            restore(*note, now);
        }
    }
    context->save();
}

void NoteTrashOperations::moveNoteToTrash(StickyNote& note)
{
    ObjectContext* context = note.managedObjectContext();
    if (!context) {
        return;
    }
    const QString key = keyOf(note);
    note.setDeletedAt(QDateTime::currentDateTimeUtc());
    markChanged(note, QDateTime::currentDateTimeUtc());
    context->save();
    closeWindowOf(key);
}

void NoteTrashOperations::moveNotesToTrash(const NoteList& notes)
{
    ObjectContext* context = contextOfFirst(notes);
    if (!context) {
        return;
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const auto& note : notes) {
        if (!note) {
            continue;
        }
        const QString key = keyOf(*note);
        note->setDeletedAt(now);
        markChanged(*note, now);
        closeWindowOf(key);
    }
    context->save();
}

void NoteTrashOperations::deleteNotePermanently(StickyNote& note)
{
    ObjectContext* context = note.managedObjectContext();
    if (!context) {
        return;
    }
    const QString key = keyOf(note);
    forgetWindowOf(key);
    deleteFrom(*context, note);
    if (!context->save()) {
        StickyWindowKeys::forget({key});
    }
}

void NoteTrashOperations::deleteNotesPermanently(const NoteList& notes)
{
    ObjectContext* context = contextOfFirst(notes);
    if (!context) {
        return;
    }
    QStringList keys;
    for (const auto& note : notes) {
        if (note) {
            keys << keyOf(*note);
            forgetWindowOf(keys.back());
            deleteFrom(*context, *note);
        }
    }
    if (!context->save()) {
        StickyWindowKeys::forget(keys);
    }
}

} // namespace norvelle
