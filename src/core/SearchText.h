#pragma once

#include <QString>

namespace norvelle {

// What every search of notes and clips compares. The soft hyphen, zero-width space, zero-width
// non-joiner and joiner, word joiner and the byte-order mark only steer line breaking and
// joining: web pages carry soft hyphens inside words, Thai and other scripts the others between
// words, where nobody types them, so a search neither needs them nor finds anything by them.
class SearchText {
public:
    // Whether `c` is one of those characters. Inline: note folding asks it of every character.
    static bool steersBreaksOnly(QChar c)
    {
        const char16_t unit = c.unicode();
        return unit == 0x00AD || (unit >= 0x200B && unit <= 0x200D) || unit == 0x2060 || unit == 0xFEFF;
    }
    // The text without those characters.
    static QString searchable(QString text);
    // A search as typed, as it is looked for: searchable, then trimmed. Empty means no search.
    static QString query(const QString& typed);
};

} // namespace norvelle
