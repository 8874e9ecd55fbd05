#pragma once

#include <QString>

namespace norvelle {

// What every search of notes and clips compares. Zero-width space, zero-width non-joiner and
// joiner, word joiner and the byte-order mark only steer line breaking and joining: Thai and
// other scripts carry them between words where nobody types them, so a search neither needs
// them nor finds anything by them.
class SearchText {
public:
    // The text without those characters.
    static QString searchable(QString text);
    // A search as typed, as it is looked for: searchable, then trimmed. Empty means no search.
    static QString query(const QString& typed);
};

} // namespace norvelle
