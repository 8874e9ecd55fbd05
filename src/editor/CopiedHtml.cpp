#include "editor/CopiedHtml.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

namespace norvelle {

namespace {

// Qt writes a block's user state into its style; no other block of a copy has one.
constexpr int shownOnTheLeft = 1;

} // namespace

QString CopiedHtml::of(QTextDocument& document)
{
    // Qt writes a document whose root frame is not a plain one (a body's is marked as such) as a
    // one-cell table around all of it, and a page pasting that keeps everything, and what is
    // typed after it, in that cell.
    QTextFrameFormat plain;
    plain.setMargin(document.documentMargin());
    document.rootFrame()->setFrameFormat(plain);
    // Qt writes no alignment for the left side, which a page takes as the start of the line:
    // the right in a right-to-left paragraph. Such a paragraph is marked and given the left.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const Qt::Alignment alignment = block.blockFormat().alignment();
        if (block.textDirection() == Qt::RightToLeft && alignment.testFlag(Qt::AlignLeft) && alignment.testFlag(Qt::AlignAbsolute))
            block.setUserState(shownOnTheLeft);
    }
    static const QRegularExpression marked(QStringLiteral(R"(dir='rtl' style="([^"]*)-qt-user-state:%1;)").arg(shownOnTheLeft));
    return document.toHtml().replace(marked, QStringLiteral(R"(align="left" dir='rtl' style="\1)"));
}

} // namespace norvelle
