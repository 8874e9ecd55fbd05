#pragma once

#include <QString>

class QTextBlock;
class QTextDocument;

namespace norvelle::test {

// One line per paragraph, fragment and table cell with the attributes the RTF codec carries,
// so two documents compare as text and a failure shows where they differ.
QString dumpRichText(const QTextDocument& document);

// Where the first line of `block` shows once its document is laid out on a wide page:
// Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight.
Qt::Alignment shownSide(const QTextBlock& block);

} // namespace norvelle::test
