#include "editor/PastedHtml.h"

#include "editor/HtmlListTags.h"
#include "editor/LinePrefixes.h"
#include "editor/TextStorage.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <array>
#include <limits>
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

QString linePrefixOf(const QTextListFormat& format, bool dash, int number)
{
    if (format.style() == QTextListFormat::ListStyleUndefined)
        return {};
    const QString depth(std::max(format.indent() - 1, 0), u'\t');
    if (dash)
        return depth + LinePrefixes::dash;
    if (isOrdered(format.style()))
        return depth + LinePrefixes::listPrefix(number - 1, QStringLiteral("number"));
    return depth + LinePrefixes::bullet;
}

// The CSS font sizes from "x-small" to "xx-large" over "medium", which Qt keeps as steps.
qreal relativeSize(int step)
{
    constexpr std::array<qreal, 6> scales {0.75, 0.89, 1.0, 1.2, 1.5, 2.0};
    return scales[size_t(std::clamp(step + 2, 0, int(scales.size()) - 1))];
}

} // namespace

void PastedHtml::listsToLinePrefixes(QTextDocument& document, QStringView html)
{
    // Items are counted as they come: asking a list for an item's number looks through it.
    struct Seen {
        size_t order;
        int items = 0;
        int counted = 0;
        int number = 0;
    };
    std::unordered_map<const QTextList*, Seen> lists;
    std::vector<std::pair<QTextBlock, const QTextList*>> items;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (const QTextList* list = block.textList()) {
            ++lists.try_emplace(list, Seen {lists.size()}).first->second.items;
            items.emplace_back(block, list);
        }
    }
    // Qt makes a list at its first item, so the source's lists come in the same order; when
    // their count differs, the two read the HTML differently and the source's tags go unused.
    std::vector<HtmlListTags::List> tags = HtmlListTags::listsOf(html);
    if (tags.size() != lists.size())
        tags.assign(lists.size(), {});
    // The body format holds no lists: the items stay in Qt's, which go no further.
    for (const auto& [block, list] : items) {
        Seen& seen = lists.at(list);
        const HtmlListTags::List& tag = tags[seen.order];
        seen.number = seen.counted == 0 ? tag.start : seen.number + (seen.number < std::numeric_limits<int>::max());
        // An item's own number holds where the source's items are Qt's, one for one.
        if (tag.values.size() == size_t(seen.items) && tag.values[size_t(seen.counted)] >= 0)
            seen.number = tag.values[size_t(seen.counted)];
        ++seen.counted;
        QTextCharFormat format = block.begin().atEnd() ? block.charFormat() : block.begin().fragment().charFormat();
        format.setAnchor(false);
        format.clearProperty(QTextFormat::AnchorHref);
        QTextCursor(block).insertText(linePrefixOf(list->format(), tag.dash, seen.number), format);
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
