#include "rtf/RtfParagraphAssembler.h"

#include "rtf/RtfListMarker.h"
#include "rtf/RtfRowDefinition.h"
#include "rtf/RtfTextSanitizer.h"

namespace norvelle {

void RtfParagraphAssembler::appendText(const QString& text, const RtfCharacterStyle& style)
{
    if (m_runs.empty() || !(m_runs.back().style == style))
        m_runs.push_back({style, {}});
    m_runs.back().text.append(text);
}

void RtfParagraphAssembler::endParagraph(RtfWord how, const RtfParagraphStyle& style, const RtfCharacterStyle& markStyle,
    bool inTable, const RtfRowDefinition& row)
{
    RtfParagraph paragraph = takeParagraph(style, markStyle);
    switch (how) {
    case RtfWord::Cell:
        m_tables.addCellParagraph(std::move(paragraph), true);
        return;
    case RtfWord::NestedCell:
        m_tables.addCellParagraph(std::move(paragraph), false);
        return;
    case RtfWord::Row:
        if (paragraph.hasText())
            m_tables.addCellParagraph(std::move(paragraph), true);
        m_tables.endRow(row.cells(), row.rowLeft());
        return;
    default:
        if (inTable) {
            m_tables.addCellParagraph(std::move(paragraph), false);
        } else {
            m_tables.finish();
            m_model.items.emplace_back(std::move(paragraph));
        }
        return;
    }
}

RtfDocumentModel RtfParagraphAssembler::finish(const RtfParagraphStyle& style, const RtfCharacterStyle& markStyle,
    bool inTable)
{
    RtfParagraph last = takeParagraph(style, markStyle);
    if (inTable && last.hasText()) {
        m_tables.addCellParagraph(std::move(last), true);
        last = {};
    }
    m_tables.finish();
    m_model.items.emplace_back(std::move(last));
    return std::move(m_model);
}

RtfParagraph RtfParagraphAssembler::takeParagraph(const RtfParagraphStyle& style, const RtfCharacterStyle& markStyle)
{
    RtfParagraph paragraph {style, markStyle, std::move(m_runs)};
    m_runs.clear();
    prefixListMarker(paragraph);
    for (RtfRun& run : paragraph.runs)
        RtfTextSanitizer::sanitize(run.text);
    return paragraph;
}

// A list item's marker goes before its text as the note's own list line start, which also
// stands for the indent the item was drawn at.
void RtfParagraphAssembler::prefixListMarker(RtfParagraph& paragraph)
{
    const std::optional<QString> marker = std::exchange(m_listMarker, std::nullopt);
    if (!marker)
        return;
    const QString prefix = RtfListMarker::linePrefix(*marker, m_listLevel);
    if (prefix.isEmpty())
        return;
    paragraph.style.leftIndent = 0;
    paragraph.style.firstLineIndent = 0;
    RtfCharacterStyle style = paragraph.runs.empty() ? paragraph.markStyle : paragraph.runs.front().style;
    style.link.clear();
    if (!paragraph.runs.empty() && paragraph.runs.front().style == style)
        paragraph.runs.front().text.prepend(prefix);
    else
        paragraph.runs.insert(paragraph.runs.begin(), RtfRun {style, prefix});
}

} // namespace norvelle
