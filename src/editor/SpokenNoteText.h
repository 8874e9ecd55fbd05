#pragma once

#include <QString>

#include <vector>

class QTextDocument;

namespace norvelle {

// The note's text as a screen reader gets it: a checklist box, one object character in the
// document, is spoken as whether it is ticked ("checked task one"); paragraph and frame marks
// are line breaks. Positions convert both ways.
class SpokenNoteText {
public:
    static inline const QString checkedWord = QStringLiteral("checked");
    static inline const QString uncheckedWord = QStringLiteral("not checked");

    explicit SpokenNoteText(const QTextDocument& document);

    const QString& text() const { return m_text; }
    int spokenPosition(int documentPosition) const;
    // A position inside a box's words is the box's own.
    int documentPosition(int spokenPosition) const;

private:
    struct Box {
        int documentPosition;
        int spokenLength;
    };

    QString m_text;
    std::vector<Box> m_boxes;
};

} // namespace norvelle
