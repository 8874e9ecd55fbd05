#pragma once

#include <QString>

class QTextDocument;

namespace norvelle {

// The HTML a copy of a note offers another program: the note's paragraphs, lists and tables as
// a web page shows them, without what Qt's HTML carries only for Qt.
namespace CopiedHtml {

// `document` is the copy read back from the note's body format; it is changed on the way.
QString of(QTextDocument& document);

} // namespace CopiedHtml

} // namespace norvelle
