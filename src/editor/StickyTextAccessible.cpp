#include "editor/StickyTextAccessible.h"

#include "editor/SpokenNoteText.h"
#include "editor/StickyTextView.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>

namespace norvelle {

namespace {

QAccessibleInterface* stickyTextFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(StickyTextView::staticMetaObject.className()) && object && object->isWidgetType()) {
        return new StickyTextAccessible(static_cast<QTextEdit*>(object));
    }
    return nullptr;
}

} // namespace

StickyTextAccessible::StickyTextAccessible(QTextEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText)
{
}

void StickyTextAccessible::install()
{
    QAccessible::installFactory(stickyTextFactory);
}

void StickyTextAccessible::announceTick(QTextEdit* edit, int lineStart, bool checked)
{
    if (!QAccessible::isActive()) {
        return;
    }
    const int position = SpokenNoteText(*edit->document()).spokenPosition(lineStart);
    QAccessibleTextUpdateEvent event(edit, position, checked ? SpokenNoteText::uncheckedWord : SpokenNoteText::checkedWord,
        checked ? SpokenNoteText::checkedWord : SpokenNoteText::uncheckedWord);
    QAccessible::updateAccessibility(&event);
}

QTextEdit* StickyTextAccessible::edit() const
{
    return static_cast<QTextEdit*>(widget());
}

void* StickyTextAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    if (type == QAccessible::EditableTextInterface) {
        return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State StickyTextAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !edit()->isReadOnly();
    state.readOnly = edit()->isReadOnly();
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

QString StickyTextAccessible::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Value) {
        return SpokenNoteText(*edit()->document()).text();
    }
    return QAccessibleWidget::text(kind);
}

QTextCursor StickyTextAccessible::documentCursor(int start, int end) const
{
    const SpokenNoteText spoken(*edit()->document());
    const int last = edit()->document()->characterCount() - 1;
    QTextCursor cursor(edit()->document());
    cursor.setPosition(std::clamp(spoken.documentPosition(start), 0, last));
    cursor.setPosition(std::clamp(spoken.documentPosition(end), 0, last), QTextCursor::KeepAnchor);
    return cursor;
}

void StickyTextAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    const QTextCursor cursor = edit()->textCursor();
    if (selectionIndex == 0 && cursor.hasSelection()) {
        const SpokenNoteText spoken(*edit()->document());
        *startOffset = spoken.spokenPosition(cursor.selectionStart());
        *endOffset = spoken.spokenPosition(cursor.selectionEnd());
    }
}

int StickyTextAccessible::selectionCount() const
{
    return edit()->textCursor().hasSelection() ? 1 : 0;
}

void StickyTextAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void StickyTextAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0) {
        QTextCursor cursor = edit()->textCursor();
        cursor.clearSelection();
        edit()->setTextCursor(cursor);
    }
}

void StickyTextAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0) {
        edit()->setTextCursor(documentCursor(startOffset, endOffset));
    }
}

int StickyTextAccessible::cursorPosition() const
{
    return SpokenNoteText(*edit()->document()).spokenPosition(edit()->textCursor().position());
}

void StickyTextAccessible::setCursorPosition(int position)
{
    edit()->setTextCursor(documentCursor(position, position));
}

QString StickyTextAccessible::text(int startOffset, int endOffset) const
{
    const QString text = SpokenNoteText(*edit()->document()).text();
    const int start = std::clamp(startOffset, 0, int(text.size()));
    return text.mid(start, std::clamp(endOffset, start, int(text.size())) - start);
}

int StickyTextAccessible::characterCount() const
{
    return int(SpokenNoteText(*edit()->document()).text().size());
}

QRect StickyTextAccessible::characterRect(int offset) const
{
    QTextCursor cursor = documentCursor(offset, offset);
    QRect rect = edit()->cursorRect(cursor);
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    rect.setWidth(QFontMetrics(cursor.charFormat().font()).horizontalAdvance(cursor.selectedText()));
    return rect.translated(edit()->viewport()->mapToGlobal(QPoint(0, 0)));
}

int StickyTextAccessible::offsetAtPoint(const QPoint& point) const
{
    const int position = edit()->cursorForPosition(edit()->viewport()->mapFromGlobal(point)).position();
    return SpokenNoteText(*edit()->document()).spokenPosition(position);
}

void StickyTextAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    const QRect start = edit()->cursorRect(documentCursor(startIndex, startIndex));
    const QRect end = edit()->cursorRect(documentCursor(endIndex, endIndex));
    QScrollBar* bar = edit()->verticalScrollBar();
    if (start.top() < 0 || end.bottom() > edit()->viewport()->height()) {
        bar->setValue(bar->value() + start.top());
    }
}

QString StickyTextAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    *startOffset = offset;
    *endOffset = offset + 1;
    return {};
}

void StickyTextAccessible::deleteText(int startOffset, int endOffset)
{
    documentCursor(startOffset, endOffset).removeSelectedText();
}

void StickyTextAccessible::insertText(int offset, const QString& text)
{
    documentCursor(offset, offset).insertText(text);
}

void StickyTextAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    documentCursor(startOffset, endOffset).insertText(text);
}

} // namespace norvelle
