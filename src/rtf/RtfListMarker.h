#pragma once

#include <QString>
#include <QStringView>

namespace norvelle {

// What a word processor draws before a list item (the text of \listtext or \pntext: "1.", a
// bullet of any font, "-", each followed by a tab) as the note's own list line start: "1. ",
// "• " or "- ", after one tab for each level the item is nested.
class RtfListMarker {
public:
    // Nothing for a marker of white space only, as a heading of a numbered outline has.
    static QString linePrefix(QStringView marker, int level);
};

} // namespace norvelle
