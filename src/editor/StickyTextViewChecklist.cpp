// A checklist box ticked or opened from the text view: by a click on the box, or by Ctrl+Return
// on its line. Both make the same edit, one undo step.
#include "editor/StickyTextView.h"

#include "editor/ChecklistEditing.h"
#include "editor/StickyTextAccessible.h"
#include "editor/TextStorage.h"

#include <QKeyEvent>

namespace norvelle {

namespace {

bool isChecklistToggleKey(const QKeyEvent& event)
{
    const bool returnKey = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    return returnKey && (event.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

} // namespace

std::optional<int> StickyTextView::checklistItemStart(int position) const
{
    TextStorage storage(*document());
    if (storage.isEmpty())
        return std::nullopt;
    const TextRange line = storage.lineRange(std::min(position, storage.length()));
    const TextRange body = TextStorage::withoutLineBreak(line, storage.text(line));
    if (!ChecklistEditing(storage).checklistMarkerState(line.start, body.length))
        return std::nullopt;
    return line.start;
}

void StickyTextView::toggleChecklistItem(int lineStart)
{
    TextStorage storage(*document());
    const TextRange line = storage.lineRange(lineStart);
    const TextRange body = TextStorage::withoutLineBreak(line, storage.text(line));
    // The item's text stays default text, with no colour of its own: the view draws it in the
    // paper's ink, so it stays readable on any paper chosen later.
    ChecklistEditing checklists(storage, QColor(), QColor(0x0A, 0x84, 0xFF));
    const std::optional<bool> checked = checklists.checklistMarkerState(line.start, body.length);
    if (!checked)
        return;
    QTextCursor step(document());
    step.beginEditBlock();
    checklists.setChecklistMarker(line.start, body.length, !*checked);
    step.endEditBlock();
    StickyTextAccessible::announceTick(this, line.start, !*checked);
}

bool StickyTextView::toggleChecklistMarker(const QPoint& point)
{
    const std::optional<int> itemStart = checklistItemStart(cursorForPosition(point).position());
    if (!itemStart)
        return false;
    const int afterMarker = std::min(*itemStart + 2, TextStorage(*document()).length());
    QTextCursor caret(document());
    caret.setPosition(afterMarker);
    // Up to 6 points right of the box (and its space) still hits it.
    if (point.x() > cursorRect(caret).x() + 6)
        return false;
    toggleChecklistItem(*itemStart);
    caret.setPosition(afterMarker);
    setTextCursor(caret);
    return true;
}

// The caret stays where the user was typing, off the box.
bool StickyTextView::toggleChecklistMarker(const QKeyEvent& event)
{
    if (!isChecklistToggleKey(event))
        return false;
    const std::optional<int> itemStart = checklistItemStart(textCursor().position());
    if (!itemStart)
        return false;
    toggleChecklistItem(*itemStart);
    stepPastChecklistBox();
    return true;
}

} // namespace norvelle
