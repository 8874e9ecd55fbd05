#include "rtf/RtfReader.h"

#include "rtf/RtfCharacterState.h"
#include "rtf/RtfColorTable.h"
#include "rtf/RtfControlWords.h"
#include "rtf/RtfFieldInstruction.h"
#include "rtf/RtfFontTable.h"
#include "rtf/RtfLimits.h"
#include "rtf/RtfParagraphAssembler.h"
#include "rtf/RtfRowDefinition.h"
#include "rtf/RtfTextDecoder.h"
#include "rtf/RtfTokenizer.h"

namespace norvelle {

namespace {

constexpr int maxFieldTextLength = 8192;

// FieldInstruction and ListMarker gather text read apart from the body: a field's instruction,
// and the marker drawn before a list item.
enum class Destination { Body,
    FontTable,
    ColorTable,
    AlphaTable,
    FieldInstruction,
    ListMarker,
    Skip };

struct Group {
    Destination destination = Destination::Body;
    RtfCharacterState character;
    RtfParagraphStyle paragraph;
    bool inTable = false;
    int unicodeSkip = 1;
    bool ignorable = false; // after \*: an unknown destination word skips the group
    QString link; // inside a HYPERLINK field, whose text \plain does not unlink
};

// A \u parameter is a signed 16-bit number.
char16_t unicodeUnit(int parameter)
{
    return char16_t(parameter < 0 ? parameter + 65536 : parameter);
}

class Parser {
public:
    explicit Parser(QByteArrayView data)
        : m_tokens(data)
        , m_fonts(m_decoder)
    {
    }

    RtfDocumentModel run();

private:
    Group& group() { return m_groups.back(); }
    void handle(const RtfToken& token);
    void handleWord(const RtfToken& token);
    bool handleDestinationWord(RtfWord word);
    void handleTableEntryWord(RtfWord word, int parameter);
    void handleSymbol(char symbol);
    void handleTableText(QByteArrayView text);
    void appendFieldText(QChar c);

    void queueBytes(QByteArrayView bytes, bool unescaped);
    void flushBytes();
    void appendText(const QString& text);
    void appendUnit(char16_t unit);
    void endParagraph(RtfWord how);
    void endFontEntry();

    const RtfCharacterStyle& currentStyle();

    RtfTokenizer m_tokens;
    RtfParagraphAssembler m_body;
    RtfRowDefinition m_row;
    RtfTextDecoder m_decoder;
    std::vector<Group> m_groups;
    bool m_done = false;

    int m_codePage = RtfTextDecoder::westernCodePage;
    int m_defaultFont = 0;
    RtfFontTable m_fonts;
    RtfColorTable m_colors;

    QByteArray m_pendingBytes;
    bool m_pendingUnescaped = false;
    bool m_pendingEscaped = false;
    int m_skipCount = 0;

    QString m_fieldText;

    RtfCharacterStyle m_style;
    bool m_styleStale = true;
};

RtfDocumentModel Parser::run()
{
    // The caller checked for "{\rtf": the first token opens the document group.
    m_tokens.next();
    m_groups.push_back({});
    while (!m_done) {
        const RtfToken token = m_tokens.next();
        if (token.kind == RtfToken::Kind::End)
            break;
        handle(token);
    }
    flushBytes();
    return m_body.finish(group().paragraph, currentStyle(), group().inTable);
}

void Parser::handle(const RtfToken& token)
{
    using Kind = RtfToken::Kind;
    if (token.kind == Kind::Text) {
        if (group().destination == Destination::Body)
            queueBytes(token.text, true);
        else
            handleTableText(token.text);
        return;
    }
    if (token.kind == Kind::HexByte) {
        if (group().destination == Destination::Body || group().destination == Destination::FontTable)
            queueBytes(QByteArrayView(&token.symbol, 1), false);
        else if (group().destination == Destination::ListMarker && m_skipCount == 0)
            appendFieldText(QChar(uchar(token.symbol)));
        else if (m_skipCount > 0)
            --m_skipCount;
        return;
    }
    flushBytes();
    switch (token.kind) {
    case Kind::GroupStart:
        m_skipCount = 0;
        if (int(m_groups.size()) >= RtfLimits::maxGroupDepth) {
            m_done = true;
            return;
        }
        {
            Group inner = group();
            inner.ignorable = false;
            m_groups.push_back(std::move(inner));
        }
        m_styleStale = true;
        return;
    case Kind::GroupEnd:
        m_skipCount = 0;
        {
            if (group().destination == Destination::FontTable)
                endFontEntry();
            // The document group's state stays: the last paragraph still needs it.
            if (m_groups.size() == 1) {
                m_done = true;
                return;
            }
            const Destination ended = group().destination;
            m_groups.pop_back();
            m_styleStale = true;
            // The field's result, in the groups after its instruction, links to its address.
            if (ended == Destination::FieldInstruction && group().destination != ended)
                group().link = RtfFieldInstruction::hyperlinkTarget(m_fieldText);
            else if (ended == Destination::ListMarker && group().destination != ended)
                m_body.setListMarker(m_fieldText);
            return;
        }
    case Kind::ControlSymbol:
        handleSymbol(token.symbol);
        return;
    case Kind::ControlWord:
        handleWord(token);
        return;
    default:
        return;
    }
}

void Parser::handleSymbol(char symbol)
{
    if (symbol == '*') {
        group().ignorable = true;
        return;
    }
    if (group().destination == Destination::FontTable && (symbol == '\\' || symbol == '{' || symbol == '}')) {
        queueBytes(QByteArrayView(&symbol, 1), false);
        return;
    }
    if (group().destination == Destination::FieldInstruction && (symbol == '\\' || symbol == '{' || symbol == '}')) {
        appendFieldText(QChar(symbol));
        return;
    }
    if (group().destination != Destination::Body)
        return;
    if (m_skipCount > 0) {
        --m_skipCount;
        return;
    }
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        appendUnit(char16_t(symbol));
        return;
    case '~':
        appendUnit(0x00A0);
        return;
    case '-':
        appendUnit(0x00AD);
        return;
    case '_':
        appendUnit(0x2011);
        return;
    case '\n':
    case '\r':
        endParagraph(RtfWord::ParagraphEnd);
        return;
    default:
        return;
    }
}

void Parser::handleWord(const RtfToken& token)
{
    const RtfWordInfo info = lookUpRtfWord(token.name);
    const int parameter = token.parameter;
    m_skipCount = 0;

    if (info.word == RtfWord::Binary) {
        if (token.hasParameter && parameter > 0)
            m_tokens.skipBytes(parameter);
        return;
    }
    if (group().ignorable) {
        group().ignorable = false;
        if (info.word == RtfWord::PlaceholdersLeftOut)
            m_body.setPlaceholdersLeftOut();
        if (info.word != RtfWord::AlphaTable && info.word != RtfWord::FieldInstruction) {
            group().destination = Destination::Skip;
            return;
        }
    }
    if (handleDestinationWord(info.word))
        return;
    const Destination destination = group().destination;
    if (destination == Destination::Skip)
        return;
    if (destination == Destination::FieldInstruction || destination == Destination::ListMarker) {
        if (info.word == RtfWord::Unicode && token.hasParameter) {
            appendFieldText(QChar(unicodeUnit(parameter)));
            m_skipCount = group().unicodeSkip;
        } else if (info.word == RtfWord::Character) {
            appendFieldText(QChar(info.character));
        }
        return;
    }
    if (destination != Destination::Body) {
        handleTableEntryWord(info.word, parameter);
        return;
    }
    if (group().character.apply(info.word, parameter, token.hasParameter, m_defaultFont)) {
        m_styleStale = true;
        return;
    }

    RtfParagraphStyle& paragraph = group().paragraph;
    switch (info.word) {
    case RtfWord::Ansi:
        m_codePage = RtfTextDecoder::westernCodePage;
        return;
    case RtfWord::Mac:
        m_codePage = 10000;
        return;
    case RtfWord::Pc:
        m_codePage = 437;
        return;
    case RtfWord::Pca:
        m_codePage = 850;
        return;
    case RtfWord::AnsiCodePage:
        if (parameter > 0)
            m_codePage = parameter;
        return;
    case RtfWord::DefaultFont:
        m_defaultFont = parameter;
        group().character.font = parameter;
        m_styleStale = true;
        return;
    case RtfWord::UnicodeSkip:
        group().unicodeSkip = std::clamp(parameter, 0, RtfLimits::maxUnicodeSkip);
        return;
    case RtfWord::Unicode: {
        if (!token.hasParameter)
            return;
        const int unit = parameter < 0 ? parameter + 65536 : parameter;
        if (unit >= 0 && unit <= 0xFFFF) {
            if (unit == '\n' || unit == '\r' || unit == 0x2029)
                endParagraph(RtfWord::ParagraphEnd);
            else
                appendUnit(char16_t(unit));
        }
        m_skipCount = group().unicodeSkip;
        return;
    }
    case RtfWord::Character:
        appendUnit(info.character);
        return;
    case RtfWord::ParagraphEnd:
    case RtfWord::Cell:
    case RtfWord::NestedCell:
        endParagraph(info.word);
        return;
    case RtfWord::NestedRow:
        return;
    case RtfWord::Row:
        endParagraph(RtfWord::Row);
        return;
    case RtfWord::Pard:
        paragraph = {};
        group().inTable = false;
        m_body.setListLevel(0);
        return;
    case RtfWord::AlignLeft:
        paragraph.alignment = RtfAlignment::Left;
        return;
    case RtfWord::AlignCenter:
        paragraph.alignment = RtfAlignment::Center;
        return;
    case RtfWord::AlignRight:
        paragraph.alignment = RtfAlignment::Right;
        return;
    case RtfWord::AlignJustified:
        paragraph.alignment = RtfAlignment::Justified;
        return;
    case RtfWord::LeftIndent:
        paragraph.leftIndent = RtfLimits::twips(parameter);
        return;
    case RtfWord::FirstLineIndent:
        paragraph.firstLineIndent = RtfLimits::twips(parameter);
        return;
    case RtfWord::SpaceBefore:
        paragraph.spaceBefore = RtfLimits::positiveTwips(parameter);
        return;
    case RtfWord::SpaceAfter:
        paragraph.spaceAfter = RtfLimits::positiveTwips(parameter);
        return;
    case RtfWord::InTable:
        group().inTable = true;
        return;
    case RtfWord::TableLevel:
        group().inTable = parameter > 0;
        return;
    case RtfWord::RightToLeft:
        paragraph.rightToLeft = true;
        return;
    case RtfWord::LeftToRight:
        paragraph.rightToLeft = false;
        return;
    case RtfWord::ListLevel:
        m_body.setListLevel(std::clamp(parameter, 0, RtfLimits::maxListLevel));
        return;
    default:
        m_row.apply(info.word, parameter, m_colors.color(parameter));
        return;
    }
}

bool Parser::handleDestinationWord(RtfWord word)
{
    switch (word) {
    case RtfWord::FontTable:
        group().destination = Destination::FontTable;
        return true;
    case RtfWord::ColorTable:
        group().destination = Destination::ColorTable;
        m_colors.beginColors();
        return true;
    case RtfWord::AlphaTable:
        group().destination = Destination::AlphaTable;
        m_colors.beginAlphas();
        return true;
    case RtfWord::FieldInstruction:
    case RtfWord::ListMarker:
        // Inside a skipped group it stays skipped; a field inside an instruction adds to it.
        if (group().destination == Destination::Body) {
            group().destination = word == RtfWord::FieldInstruction ? Destination::FieldInstruction : Destination::ListMarker;
            m_fieldText.clear();
        }
        return true;
    case RtfWord::SkippedDestination:
        group().destination = Destination::Skip;
        return true;
    default:
        return false;
    }
}

void Parser::handleTableEntryWord(RtfWord word, int parameter)
{
    switch (group().destination) {
    case Destination::FontTable:
        if (word == RtfWord::Font) {
            endFontEntry();
            m_fonts.beginEntry(parameter);
        } else if (word == RtfWord::Unicode && m_fonts.isReadingEntry()) {
            m_fonts.appendNameUnit(unicodeUnit(parameter), m_codePage);
            m_skipCount = group().unicodeSkip;
        } else {
            m_fonts.apply(word, parameter);
        }
        return;
    case Destination::ColorTable:
        m_colors.applyColorWord(word, parameter);
        return;
    case Destination::AlphaTable:
        m_colors.applyAlphaWord(word, parameter);
        return;
    default:
        return;
    }
}

void Parser::handleTableText(QByteArrayView text)
{
    switch (group().destination) {
    case Destination::FontTable:
        for (char c : text) {
            if (m_skipCount > 0)
                --m_skipCount;
            else if (c == ';')
                endFontEntry();
            else
                m_fonts.appendNameBytes(QByteArrayView(&c, 1));
        }
        return;
    case Destination::ColorTable:
        for (char c : text) {
            if (c == ';')
                m_colors.endColor();
        }
        return;
    case Destination::AlphaTable:
        for (char c : text) {
            if (c == ';')
                m_colors.endAlpha();
        }
        return;
    case Destination::FieldInstruction:
    case Destination::ListMarker:
        for (char c : text) {
            if (m_skipCount > 0)
                --m_skipCount;
            else if (c != '\n' && c != '\r')
                appendFieldText(QChar(uchar(c)));
        }
        return;
    default:
        return;
    }
}

void Parser::appendFieldText(QChar c)
{
    if (m_fieldText.size() < maxFieldTextLength)
        m_fieldText.append(c);
}

void Parser::endFontEntry()
{
    if (m_fonts.isReadingEntry())
        m_styleStale = true;
    m_fonts.endEntry(m_codePage);
}

void Parser::queueBytes(QByteArrayView bytes, bool unescaped)
{
    if (group().destination == Destination::FontTable) {
        if (m_skipCount > 0)
            --m_skipCount;
        else
            m_fonts.appendNameBytes(bytes);
        return;
    }
    if (m_skipCount > 0) {
        const qsizetype skipped = std::min<qsizetype>(m_skipCount, bytes.size());
        m_skipCount -= int(skipped);
        bytes = bytes.sliced(skipped);
    }
    if (bytes.isEmpty())
        return;
    m_pendingBytes.append(bytes);
    (unescaped ? m_pendingUnescaped : m_pendingEscaped) = true;
}

void Parser::flushBytes()
{
    if (m_pendingBytes.isEmpty())
        return;
    appendText(m_decoder.decode(m_pendingBytes, m_fonts.codePage(group().character.font, m_codePage),
        m_pendingUnescaped && !m_pendingEscaped));
    m_pendingBytes.clear();
    m_pendingUnescaped = false;
    m_pendingEscaped = false;
}

void Parser::appendText(const QString& text)
{
    m_body.appendText(text, currentStyle());
}

void Parser::appendUnit(char16_t unit)
{
    flushBytes();
    appendText(QString(QChar(unit)));
}

void Parser::endParagraph(RtfWord how)
{
    flushBytes();
    m_body.endParagraph(how, group().paragraph, currentStyle(), group().inTable, m_row);
}

const RtfCharacterStyle& Parser::currentStyle()
{
    if (!m_styleStale)
        return m_style;
    const RtfCharacterState& character = group().character;
    RtfCharacterStyle style;
    style.fontKind = RtfFontKind::System;
    const QString name = m_fonts.name(character.font);
    if (name == QLatin1String("System Mono")) {
        style.fontKind = RtfFontKind::SystemMono;
    } else if (!name.isEmpty() && name != QLatin1String("System")) {
        style.fontKind = RtfFontKind::Named;
        style.family = name;
    }
    style.halfPoints = character.halfPoints;
    style.weight = character.weight;
    style.italic = character.italic;
    style.underline = character.underline;
    style.strikethrough = character.strikethrough;
    style.foreground = m_colors.color(character.foreground);
    style.background = m_colors.color(character.background);
    style.link = group().link;
    m_style = std::move(style);
    m_styleStale = false;
    return m_style;
}

} // namespace

std::optional<RtfDocumentModel> RtfReader::read(QByteArrayView data)
{
    if (!data.startsWith("{\\rtf"))
        return std::nullopt;
    return Parser(data).run();
}

} // namespace norvelle
