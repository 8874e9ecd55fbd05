#pragma once

#include "rtf/RtfControlWords.h"

#include <QByteArray>
#include <QString>

#include <map>

namespace norvelle {

class RtfTextDecoder;

// The font table (\fonttbl) as the reader fills it: each font's name and the code page of the
// text written in it. Entries and names are bounded.
class RtfFontTable {
public:
    explicit RtfFontTable(RtfTextDecoder& decoder)
        : m_decoder(decoder)
    {
    }

    // \fN, once the entry before has ended: starts font N's entry, unless the table is full.
    void beginEntry(int number);
    bool isReadingEntry() const { return m_entry >= 0; }
    // \fcharset and \fcpg of the entry being read; other words are not the table's.
    void apply(RtfWord word, int parameter);
    // The name's bytes, in the entry's code page, and its \u characters.
    void appendNameBytes(QByteArrayView bytes);
    void appendNameUnit(char16_t unit, int documentCodePage);
    // The ";" after a name, or the table's end.
    void endEntry(int documentCodePage);

    // Font `number`'s name, cleaned; empty when the table has no such font.
    QString name(int number) const;
    // The code page text in font `number` is in: the font's own, its character set's, else the
    // document's.
    int codePage(int number, int documentCodePage) const;

private:
    struct Entry {
        QString name;
        int charset = 0;
        int codePage = 0;
    };

    void flushNameBytes(int documentCodePage);

    RtfTextDecoder& m_decoder;
    std::map<int, Entry> m_fonts;
    int m_entry = -1;
    QByteArray m_nameBytes;
};

} // namespace norvelle
