#include "editor/PastedHtml.h"

#include "editor/LinePrefixes.h"
#include "editor/TextStorage.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>
#include <vector>

namespace norvelle {

namespace {

bool isOrdered(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListDecimal:
    case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha:
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman:
        return true;
    default:
        return false;
    }
}

QString linePrefixOf(const QTextListFormat& format, int index)
{
    if (format.style() == QTextListFormat::ListStyleUndefined)
        return {};
    const QString depth(std::max(format.indent() - 1, 0), u'\t');
    if (isOrdered(format.style()))
        return depth + LinePrefixes::listPrefix(index, QStringLiteral("number"));
    return depth + LinePrefixes::bullet;
}

// The CSS font sizes from "x-small" to "xx-large" over "medium", which Qt keeps as steps.
qreal relativeSize(int step)
{
    constexpr std::array<qreal, 6> scales {0.75, 0.89, 1.0, 1.2, 1.5, 2.0};
    return scales[size_t(std::clamp(step + 2, 0, int(scales.size()) - 1))];
}

} // namespace

void PastedHtml::listsToLinePrefixes(QTextDocument& document)
{
    // Items are counted as they come: asking a list for an item's number looks through it.
    std::unordered_map<const QTextList*, int> counted;
    std::vector<std::pair<QTextBlock, QString>> items;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (const QTextList* list = block.textList())
            items.emplace_back(block, linePrefixOf(list->format(), counted[list]++));
    }
    // The body format holds no lists: the items stay in Qt's, which go no further.
    for (const auto& [block, prefix] : items) {
        QTextCharFormat format = block.begin().atEnd() ? block.charFormat() : block.begin().fragment().charFormat();
        format.setAnchor(false);
        format.clearProperty(QTextFormat::AnchorHref);
        QTextCursor(block).insertText(prefix, format);
    }
}

void PastedHtml::sizesToPixels(QTextDocument& document, qreal baseSize)
{
    std::vector<std::pair<TextRange, QTextCharFormat>> sized;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const bool heading = block.blockFormat().headingLevel() > 0;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextCharFormat format = it.fragment().charFormat();
            if (format.hasProperty(QTextFormat::FontPixelSize))
                continue;
            qreal pixels = 0;
            if (format.hasProperty(QTextFormat::FontPointSize))
                pixels = format.fontPointSize() * 4 / 3;
            else if (const int step = format.intProperty(QTextFormat::FontSizeAdjustment); step != 0 || heading)
                pixels = baseSize * (heading ? std::max(relativeSize(step), 1.0) : relativeSize(step));
            else
                continue;
            format.setProperty(QTextFormat::FontPixelSize, std::max(1, qRound(pixels)));
            format.clearProperty(QTextFormat::FontPointSize);
            format.clearProperty(QTextFormat::FontSizeAdjustment);
            sized.push_back({{it.fragment().position(), it.fragment().length()}, format});
        }
    }
    TextStorage storage(document);
    for (const auto& [range, format] : sized)
        storage.setCharFormat(range, format);
}

} // namespace norvelle
