// The note's text as a screen reader reads it through Qt's accessibility interfaces.
#include "EditorTestSupport.h"

#include "editor/ChecklistEditing.h"

#include <QAccessible>
#include <QTest>
#include <gtest/gtest.h>

using namespace norvelle;
using namespace norvelle::test;

namespace {

QAccessibleTextInterface* readingOf(EditorProbe& probe)
{
    QAccessibleInterface* reading = QAccessible::queryAccessibleInterface(&probe.view());
    return reading ? reading->textInterface() : nullptr;
}

TEST(StickyTextAccessible, ABoxIsReadAsWhetherItIsTickedAndPositionsFollowTheWords)
{
    EditorProbe probe(QStringLiteral("\u25CB milk\n\u25CF honey\nplain"));
    QAccessibleTextInterface* text = readingOf(probe);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(0, text->characterCount()), "not checked milk\nchecked honey\nplain");
    EXPECT_EQ(text->text(-5, 1000), "not checked milk\nchecked honey\nplain");

    // The caret after "honey" (document position 14) is after the spoken words.
    QTextCursor caret(&probe.document());
    caret.setPosition(14);
    probe.view().setTextCursor(caret);
    EXPECT_EQ(text->cursorPosition(), 30);
    text->setCursorPosition(31);
    EXPECT_EQ(probe.view().textCursor().position(), 15);
    // Inside the words is at the box.
    text->setCursorPosition(20);
    EXPECT_EQ(probe.view().textCursor().position(), 7);
}

TEST(StickyTextAccessible, AnEmptyNoteAndOneWithoutBoxesReadAsTheyAre)
{
    EditorProbe empty;
    ASSERT_TRUE(readingOf(empty));
    EXPECT_EQ(readingOf(empty)->characterCount(), 0);
    EXPECT_EQ(readingOf(empty)->text(0, -1), "");
    EditorProbe plain(QStringLiteral("one\ntwo"));
    EXPECT_EQ(readingOf(plain)->text(0, readingOf(plain)->characterCount()), "one\ntwo");
}

} // namespace
