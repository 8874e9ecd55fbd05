// Pasting into a sticky window (on XWayland) what Norvelle itself put on the clipboard of a
// real Wayland session, with the user's Ctrl+V: the note reads the X clipboard, which XWayland
// fills from our own clipboard source, so our program answers itself while the note waits.
#include "editor/RichTextEditor.h"
#include "editor/StickyTextView.h"
#include "platform/Pasteboard.h"
#include "sticky/KeyablePanel.h"
#include "sticky/StickyControllerTable.h"
#include "sticky/StickyWindowController.h"
#include "store/PersistenceController.h"
#include "store/StickyNote.h"
#include "support/KeyboardLayout.h"
#include "support/PointerDrag.h"
#include "support/TestHome.h"

#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

using namespace norvelle;

namespace {

constexpr int waitMs = 20000;

// Our own clip on the clipboard, as a pick from the history puts it there.
void putOwnClip(const QString& text)
{
    PasteboardContents contents;
    contents.string = text;
    Pasteboard::general().write(contents);
}

// An empty note's window open, with the session's keyboard in it.
class OpenNote {
public:
    OpenNote()
    {
        m_note = StickyNote::insert(m_store.viewContext());
        m_note->setId(QUuid::createUuid());
        m_note->setTitle("Untitled");
        m_store.viewContext().save();
        m_table.openSticky(*m_note);
        m_controller = m_table.controller(m_note->objectID().uriString());
    }
    bool hasKeyboard()
    {
        if (!m_controller || !QTest::qWaitForWindowExposed(m_controller->panel())) {
            return false;
        }
        const QString window = QString::number(m_controller->panel()->winId());
        return test::waitUntil([&] {
            test::xdotool({"windowactivate", "--sync", window});
            return test::xdotoolOutput({"getwindowfocus"}) == window && m_controller->panel()->isActiveWindow();
        },
            waitMs);
    }
    QString text() const { return m_controller->editor()->textView().toPlainText(); }

private:
    PersistenceController m_store {true};
    StickyControllerTable m_table;
    std::shared_ptr<StickyNote> m_note;
    StickyWindowController* m_controller = nullptr;
};

bool pasteWithTheKeyboard()
{
    // XWayland's keys are those of the last keyboard that typed, which may be a virtual one with
    // a few keys: the user's has them all.
    const test::KeyboardLayout wholeKeyboard("us");
    return test::xdotool({"key", "--clearmodifiers", "ctrl+v"});
}

} // namespace

// The clip arrives in the note, and again at the next Ctrl+V: our source answers XWayland while
// the note waits on the X clipboard, where its wait would otherwise run out with nothing pasted.
TEST(StickyPasteWayland, OurOwnClipPastedWithCtrlVArrivesAndAgainAtTheNextCtrlV)
{
    OpenNote note;
    ASSERT_TRUE(note.hasKeyboard()) << "the note never got the keyboard";
    const QString clip = QString::fromUtf8("our own ✓ clip\nsecond line");
    putOwnClip(clip);

    ASSERT_TRUE(pasteWithTheKeyboard());
    EXPECT_TRUE(test::waitUntil([&] { return note.text() == clip; }, waitMs)) << note.text().toStdString();
    ASSERT_TRUE(pasteWithTheKeyboard());
    EXPECT_TRUE(test::waitUntil([&] { return note.text() == clip + clip; }, waitMs)) << note.text().toStdString();
}

// A clip far larger than a pipe holds comes whole: it is written while the note reads it.
TEST(StickyPasteWayland, AClipLargerThanAPipeHoldsArrivesWhole)
{
    OpenNote note;
    ASSERT_TRUE(note.hasKeyboard()) << "the note never got the keyboard";
    QString clip;
    for (int line = 0; clip.size() < 400'000; ++line) {
        clip += QString::fromUtf8("line %1 of a long clip ✓\n").arg(line);
    }
    clip += "end";
    putOwnClip(clip);

    ASSERT_TRUE(pasteWithTheKeyboard());
    EXPECT_TRUE(test::waitUntil([&] { return note.text().size() == clip.size(); }, waitMs)) << note.text().size();
    EXPECT_TRUE(note.text() == clip) << "the clip came changed";
}
