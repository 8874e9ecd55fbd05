#pragma once

#include "rtf/RtfControlWords.h"
#include "rtf/RtfDocumentModel.h"
#include "rtf/RtfTableAssembler.h"

#include <optional>
#include <vector>

namespace norvelle {

class RtfRowDefinition;

// Gathers the reader's text into runs and paragraphs, and hands each paragraph to the document
// or to the table cell it ends. A list item's marker goes before its text.
class RtfParagraphAssembler {
public:
    RtfParagraphAssembler()
        : m_tables(m_model.items)
    {
    }
    RtfParagraphAssembler(const RtfParagraphAssembler&) = delete;
    RtfParagraphAssembler& operator=(const RtfParagraphAssembler&) = delete;

    void appendText(const QString& text, const RtfCharacterStyle& style);
    // The marker (\listtext, \pntext) of the paragraph that ends next, and its list level.
    void setListMarker(const QString& marker) { m_listMarker = marker; }
    void setListLevel(int level) { m_listLevel = level; }
    void setPlaceholdersLeftOut() { m_model.placeholdersLeftOut = true; }

    // Ends the paragraph read so far: `how` is \par (or a line end), \cell, \nestcell or \row,
    // `row` the row definition in force.
    void endParagraph(RtfWord how, const RtfParagraphStyle& style, const RtfCharacterStyle& markStyle, bool inTable,
        const RtfRowDefinition& row);
    // The document, with the text after the last paragraph end as its last paragraph.
    RtfDocumentModel finish(const RtfParagraphStyle& style, const RtfCharacterStyle& markStyle, bool inTable);

private:
    RtfParagraph takeParagraph(const RtfParagraphStyle& style, const RtfCharacterStyle& markStyle);
    void prefixListMarker(RtfParagraph& paragraph);

    RtfDocumentModel m_model;
    RtfTableAssembler m_tables;
    std::vector<RtfRun> m_runs;
    std::optional<QString> m_listMarker;
    int m_listLevel = 0;
};

} // namespace norvelle
