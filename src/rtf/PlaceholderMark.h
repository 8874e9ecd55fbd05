#pragma once

#include <QTextDocument>
#include <QTextFormat>
#include <QTextFrame>

namespace norvelle {

// The editor writes zero-width spaces of its own (an empty table cell's placeholder, a place for
// the caret beside a table) in a format carrying this mark. Only a marked U+200B is left out of
// what the note stores and hands on: one without the mark is the user's (Thai, Khmer, Lao and
// Burmese separate words with it) and goes wherever their other characters go.
struct PlaceholderMark {
    static constexpr int property = QTextFormat::UserProperty + 0x201;
    static constexpr QChar character = QChar(0x200B);

    static bool isOn(const QTextFormat& format) { return format.boolProperty(property); }

    // Set on the root frame of a document read from RTF written with the placeholders left out:
    // none of its U+200B is the editor's. One read from older bodies may hold them as text.
    static constexpr int leftOutProperty = QTextFormat::UserProperty + 0x202;

    static bool leftOutOf(const QTextDocument& document) { return document.rootFrame()->frameFormat().boolProperty(leftOutProperty); }
};

} // namespace norvelle
