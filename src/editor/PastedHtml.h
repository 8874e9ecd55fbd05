#pragma once

#include <QStringView>

class QTextDocument;

namespace norvelle {

// HTML read in as a note keeps it, before it goes through the note's body format, which holds
// neither Qt's lists nor sizes relative to a page's font.
namespace PastedHtml {

// Each list item starts with the note's own list line start ("• ", "- ", or its number and
// ". "), after one tab for each list it is nested in. `html`, which `document` was read from,
// gives the number each list starts from and its dashes, which Qt does not keep.
void listsToLinePrefixes(QTextDocument& document, QStringView html);

// Sizes in pixels, as a note's are: a CSS point is a third larger than a pixel, and a size
// relative to the page's font (a heading's, "large", "small") is taken relative to `baseSize`,
// never below it for a heading.
void sizesToPixels(QTextDocument& document, qreal baseSize);

} // namespace PastedHtml

} // namespace norvelle
