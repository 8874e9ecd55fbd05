#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace norvelle {

class StickyNote;

// Moving notes to the Trash, back out of it, and deleting them for good, one note or a list.
// Restoring and trashing are local changes (new updatedAt and version, "local-device"). Whoever
// keeps the sticky windows hears of each trashed note, and of each note about to be deleted for
// good while it is still stored, on the default notification centre. Saves drop their errors:
// the changes stay in the context for its next save. A note outside any context is left alone; a list goes through its first note's
// context, and a list whose first note has none is left alone as a whole.
class NoteTrashOperations {
public:
    using NoteList = std::vector<std::shared_ptr<StickyNote>>;

    // Posted with the note's key (the URI text of its object ID) under noteKey: its window is
    // to close.
    static const QString& noteTrashedNotification();
    // Posted the same way: the window's entry is to go, then the window.
    static const QString& noteDeletingNotification();
    static constexpr auto noteKey = "noteKey";

    static void restoreNoteFromTrash(StickyNote& note);
    static void restoreNotesFromTrash(const NoteList& notes);
    static void moveNoteToTrash(StickyNote& note);
    static void moveNotesToTrash(const NoteList& notes);
    static void deleteNotePermanently(StickyNote& note);
    static void deleteNotesPermanently(const NoteList& notes);
};

} // namespace norvelle
