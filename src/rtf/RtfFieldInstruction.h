#pragma once

#include <QString>

namespace norvelle {

// What a field's instruction (\fldinst) says the field's result is.
class RtfFieldInstruction {
public:
    // The address HYPERLINK "https://example.com" links to; nothing for another field, or for a
    // link to a place in the document (HYPERLINK \l "name").
    static QString hyperlinkTarget(const QString& instruction);
};

} // namespace norvelle
