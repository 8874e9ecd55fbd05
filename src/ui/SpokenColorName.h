#pragma once

#include <QString>

namespace norvelle {

// What a person would call a "#RRGGBB" colour, for a screen reader: the colours the program
// offers by their own names ("cream", "lime green"), any other by its shade ("dark blue").
// An unreadable text is spoken as it is.
QString spokenColorName(const QString& hex);

} // namespace norvelle
