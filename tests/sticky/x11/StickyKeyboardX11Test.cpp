// A note's own controls used with the keyboard alone, in the running program: a note opened by
// the new-note hot key, then F6 or Ctrl+Tab, Tab, Return, the arrows and Escape pressed by
// xdotool, and what the note store holds after each step.
#include "platform/UserDefaults.h"
#include "store/PersistenceController.h"
#include "store/StickyNote.h"
#include "support/PointerDrag.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include <cmath>

using namespace norvelle;

namespace {

constexpr int waitMs = 20000;

struct StoredNote {
    QString plainText;
    QByteArray content;
    QString paperColor;
    double opacity = 0;
    bool isArchived = false;
};

class StickyKeyboardX11Test : public testing::Test {
protected:
    StickyKeyboardX11Test()
    {
        UserDefaults::standard().set("norvelle.hasCompletedOnboarding", true);
        UserDefaults::standard().synchronize();
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(QCoreApplication::applicationDirPath() + "/../norvelle", {});
    }
    ~StickyKeyboardX11Test() override
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(waitMs);
        }
    }

    // The program's shown windows whose title matches `title`, a regular expression.
    QStringList visibleWindows(const QString& title) const
    {
        return test::xdotoolOutput({"search", "--all", "--onlyvisible", "--pid", QString::number(m_process.processId()),
                                       "--name", title})
            .split('\n', Qt::SkipEmptyParts);
    }

    // A new note from the hot key, with the keyboard in its text. The key is pressed again only
    // when no window came of the last press (the hot key may not be grabbed yet).
    void openNewNote()
    {
        ASSERT_TRUE(m_process.waitForStarted(waitMs));
        ASSERT_TRUE(test::waitUntil([&] {
            test::xdotoolOutput({"key", "shift+super+n"});
            return test::waitUntil([&] { return !visibleWindows("^Untitled$").isEmpty(); }, 4000);
        },
            waitMs));
        m_window = visibleWindows("^Untitled$").value(0);
        ASSERT_TRUE(test::waitUntil([&] {
            test::xdotoolOutput({"windowactivate", "--sync", m_window});
            return test::xdotoolOutput({"getwindowfocus"}) == m_window;
        },
            waitMs));
    }

    static void press(const QString& keys)
    {
        test::xdotoolOutput(QStringList {"key", "--delay", "120"} + keys.split(u' '));
    }

    static void type(const QString& text) { test::xdotoolOutput({"type", "--delay", "60", text}); }

    // The one note as the program has saved it so far.
    static StoredNote stored()
    {
        PersistenceController store;
        const auto notes = store.viewContext().fetch(StickyNote::fetchRequest());
        if (notes.size() != 1) {
            return {};
        }
        const std::shared_ptr<StickyNote>& note = notes.front();
        return {note->plainText(), note->content(), note->paperColor(), note->opacity(), note->isArchived()};
    }

    static bool storedTextBecomes(const QString& text)
    {
        return test::waitUntil([&] { return stored().plainText == text; }, waitMs);
    }

    QProcess m_process;
    QString m_window;
};

} // namespace

TEST_F(StickyKeyboardX11Test, TheMoreMenuArchivesTheNoteFromTheKeyboardWhileTabInTheTextTypesATab)
{
    ASSERT_NO_FATAL_FAILURE(openNewNote());
    type("Milk");
    press("Tab");
    type("eggs");
    ASSERT_TRUE(storedTextBecomes("Milk\teggs")) << stored().plainText.toStdString();

    // Into the header and straight back: the caret is still before "eggs".
    press("Left Left Left Left F6 Tab Escape");
    type("2 ");
    ASSERT_TRUE(storedTextBecomes("Milk\t2 eggs")) << stored().plainText.toStdString();

    // Close, minimise, share, pin, then "…": its menu opens on its first entry, Duplicate, and
    // the next one down archives.
    press("ctrl+Tab Tab Tab Tab Tab Return");
    press("Down Return");
    EXPECT_TRUE(test::waitUntil([] { return stored().isArchived; }, waitMs));
    EXPECT_TRUE(test::waitUntil([&] { return !visibleWindows(".*").contains(m_window); }, waitMs)) << "archiving closes the note";
    EXPECT_EQ(stored().plainText, "Milk\t2 eggs");
}

TEST_F(StickyKeyboardX11Test, PaperAndTransparencyAreChosenFromTheKeyboardAndEscapeTakesItBackToTheCaret)
{
    ASSERT_NO_FATAL_FAILURE(openNewNote());
    type("Plan");
    ASSERT_TRUE(storedTextBecomes("Plan"));

    // Shift+Tab from the first control comes round to the last one, the colours; its popover
    // takes the keyboard on its first paper, and Tab walks its swatches to the third.
    press("Left F6 shift+Tab Return");
    press("Tab Tab space");
    EXPECT_TRUE(test::waitUntil([] { return stored().paperColor == "#F0E6CC"; }, waitMs)) << stored().paperColor.toStdString();

    // Escape closes the popover; the transparency before the colours steps a percent a key.
    press("Escape shift+Tab Return");
    press("Left Left");
    EXPECT_TRUE(test::waitUntil([] { return std::abs(stored().opacity - 0.98) < 1e-9; }, waitMs)) << stored().opacity;

    // Then Escape leaves the controls for the text, the caret still before "n".
    press("Escape Escape");
    type("a");
    EXPECT_TRUE(storedTextBecomes("Plaan")) << stored().plainText.toStdString();
}

TEST_F(StickyKeyboardX11Test, TheFormatPopupIsWalkedFromTheKeyboardAndEscapeGivesTheKeyboardBackStepByStep)
{
    ASSERT_NO_FATAL_FAILURE(openNewNote());
    type("Plan");
    ASSERT_TRUE(storedTextBecomes("Plan"));

    // "Aa" follows the five header buttons; its popup opens with the keyboard on bold.
    press("shift+Home F6 Tab Tab Tab Tab Tab Return");
    press("space");
    EXPECT_TRUE(test::waitUntil([] { return stored().content.contains("\\b Plan"); }, waitMs)) << stored().content.toStdString();

    // Past italic, underline, strike and the highlighter to the highlight colours: their palette
    // takes the keyboard in turn, and its second colour is the one the highlighter then lays.
    press("Tab Tab Tab Tab Tab Return");
    press("Tab Tab space");
    press("shift+Tab space");
    EXPECT_TRUE(test::waitUntil([] { return stored().content.contains("\\red173\\green255\\blue47"); }, waitMs))
        << stored().content.toStdString();

    // Escape closes the popup onto "Aa", the next one goes back to the text, the selection kept.
    press("Escape Escape End");
    type(" done");
    EXPECT_TRUE(storedTextBecomes("Plan done")) << stored().plainText.toStdString();
}

TEST_F(StickyKeyboardX11Test, ANoteMinimisedFromTheKeyboardComesBackWithTheCaretInItsText)
{
    ASSERT_NO_FATAL_FAILURE(openNewNote());
    type("Plan");
    ASSERT_TRUE(storedTextBecomes("Plan"));

    // Minimise follows the close dot.
    press("F6 Tab space");
    ASSERT_TRUE(test::waitUntil([&] { return !visibleWindows(".*").contains(m_window); }, waitMs));
    // Brought back as a task switcher does: what is typed goes on in the text, and a space no
    // longer minimises it again.
    ASSERT_TRUE(test::waitUntil([&] {
        test::xdotoolOutput({"windowactivate", "--sync", m_window});
        return test::xdotoolOutput({"getwindowfocus"}) == m_window;
    },
        waitMs));
    type(" done");
    EXPECT_TRUE(storedTextBecomes("Plan done")) << stored().plainText.toStdString();
    EXPECT_TRUE(visibleWindows(".*").contains(m_window));
}
