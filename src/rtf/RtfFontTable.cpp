#include "rtf/RtfFontTable.h"

#include "rtf/RtfLimits.h"
#include "rtf/RtfTextDecoder.h"
#include "rtf/RtfTextSanitizer.h"

namespace norvelle {

namespace {

constexpr int maxFontNameLength = 256;

// A font name as the writer can print it and read it back unchanged: bounded, one line, no
// characters the sanitizer would drop.
QString cleanFontName(QString name)
{
    name.truncate(maxFontNameLength);
    RtfTextSanitizer::sanitize(name);
    name.replace(QChar::LineSeparator, QChar(' '));
    return name.simplified();
}

} // namespace

void RtfFontTable::beginEntry(int number)
{
    if (number >= 0 && (int(m_fonts.size()) < RtfLimits::maxTableEntries || m_fonts.count(number))) {
        m_entry = number;
        m_fonts[number] = {};
    }
}

void RtfFontTable::apply(RtfWord word, int parameter)
{
    if (m_entry < 0)
        return;
    if (word == RtfWord::FontCharset)
        m_fonts[m_entry].charset = parameter;
    else if (word == RtfWord::FontCodePage)
        m_fonts[m_entry].codePage = parameter;
}

void RtfFontTable::appendNameBytes(QByteArrayView bytes)
{
    if (m_entry >= 0 && m_nameBytes.size() < maxFontNameLength)
        m_nameBytes.append(bytes);
}

void RtfFontTable::appendNameUnit(char16_t unit, int documentCodePage)
{
    flushNameBytes(documentCodePage);
    Entry& entry = m_fonts[m_entry];
    if (entry.name.size() < maxFontNameLength)
        entry.name.append(QChar(unit));
}

void RtfFontTable::endEntry(int documentCodePage)
{
    if (m_entry >= 0) {
        flushNameBytes(documentCodePage);
        Entry& entry = m_fonts[m_entry];
        entry.name = cleanFontName(entry.name);
    }
    m_entry = -1;
    m_nameBytes.clear();
}

QString RtfFontTable::name(int number) const
{
    const auto font = m_fonts.find(number);
    if (font == m_fonts.end())
        return {};
    // An entry the table left open was never cleaned.
    return number == m_entry ? cleanFontName(font->second.name) : font->second.name;
}

int RtfFontTable::codePage(int number, int documentCodePage) const
{
    const auto font = m_fonts.find(number);
    if (font == m_fonts.end())
        return documentCodePage;
    if (font->second.codePage > 0)
        return font->second.codePage;
    return RtfTextDecoder::codePageForCharset(font->second.charset, documentCodePage);
}

void RtfFontTable::flushNameBytes(int documentCodePage)
{
    if (m_entry < 0 || m_nameBytes.isEmpty())
        return;
    Entry& entry = m_fonts[m_entry];
    entry.name.append(m_decoder.decode(m_nameBytes, codePage(m_entry, documentCodePage), true));
    m_nameBytes.clear();
}

} // namespace norvelle
