#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace norvelle {

class ObjectContext;

// The notes the program could not save as it ended (another program held the store), kept in a
// file beside the store, readable by the user alone, until the next launch puts them back.
// The file is JSON:
//
//     {"notes": [{"uri": "x-norvelle://<store>/StickyNote/p3", "id": "<uuid>", "inserted": false,
//                 "values": {"plainText": "…", "content": "<base64>", "updatedAt": <ms>, …}}]}
//
// "values" holds the values that were not saved (every value of a note not saved at all), in
// the store's form: dates in milliseconds since the epoch, data in base64, UUIDs as text.
class UnsavedNotesRecovery {
public:
    static QString path();

    // Writes the new and changed notes of `context` to the file; the reason when it could not.
    static std::optional<QString> keep(ObjectContext& context);
    // Removes the file: what it held is in the store.
    static void discard();

    struct Restored {
        // The keys (object URI text) of the notes that got their unsaved values back.
        QStringList notes;
        // Where a file that could not be read whole was set aside (empty when none was).
        QString keptAside;
    };
    // Puts what the file holds back into its notes, a note that is gone as a new one, and saves.
    // The file goes once that is in the store (at once, or with the context's next save). A file
    // that cannot be read whole is set aside after what could be read is put back.
    static Restored restore(ObjectContext& context);
};

} // namespace norvelle
