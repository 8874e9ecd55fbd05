#pragma once

#include <QString>

namespace norvelle {

// Keeps read text to what a text document may hold as text.
class RtfTextSanitizer {
public:
    // Drops C0 controls but the tab; turns a paragraph separator into a line separator, and the
    // frame and object markers of the layout engine and unpaired surrogates into U+FFFD.
    static void sanitize(QString& text);
};

} // namespace norvelle
