#pragma once

#include <QAccessibleWidget>

class QTextEdit;

namespace norvelle {

// What a screen reader finds in a note's text view: an editable multi-line text whose checklist
// boxes read as checked or not checked (Qt's own reading gives the bare object character).
class StickyTextAccessible : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface {
public:
    explicit StickyTextAccessible(QTextEdit* edit);

    // Makes Qt build this reading for every note's text view; once is enough.
    static void install();
    // Tells a screen reader that the box starting `lineStart` was ticked or opened.
    static void announceTick(QTextEdit* edit, int lineStart, bool checked);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    QTextEdit* edit() const;
    // A cursor of the document selecting the spoken range `start`...`end`.
    QTextCursor documentCursor(int start, int end) const;
};

} // namespace norvelle
