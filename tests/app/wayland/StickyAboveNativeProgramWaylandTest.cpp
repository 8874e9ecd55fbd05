// A sticky note floats above the other programs: it stays on screen while a native program
// has the keyboard, with the workspace or another note of ours open beside it. KWin hides a
// program's utility windows while none of its windows is active, and all of ours are one group.
#include "support/NativeTextWindow.h"
#include "support/ProgramRun.h"
#include "support/RunningProgram.h"
#include "support/TestHome.h"
#include "support/WaylandSession.h"
#include "support/WindowStacking.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace norvelle::test;

namespace {

constexpr int waitMs = 30000;
// How long a note is watched after the other program took the keyboard: KWin hides utility
// windows a moment after the activation.
constexpr int watchMs = 5000;

// The X windows titled `title`, mapped or not.
QList<WId> windowsNamed(const QString& title)
{
    QList<WId> windows;
    const QByteArray listed = runProgram(QStringLiteral("xdotool"), {"search", "--name", "^" + title + "$"});
    for (const QByteArray& id : listed.split('\n')) {
        if (!id.isEmpty()) {
            windows.append(WId(id.toULongLong()));
        }
    }
    return windows;
}

// What the window manager made of the notes, for a failure's message.
std::string notesState()
{
    std::string state;
    for (const WId window : windowsNamed(QStringLiteral("Untitled"))) {
        state += windowProperty(window, QStringLiteral("_NET_WM_STATE")).toStdString();
        state += windowProperty(window, QStringLiteral("WM_STATE")).toStdString();
    }
    return state;
}

// How many windows titled `title` sway floats rather than tiles.
int floatingInSway(const QString& title)
{
    int floating = 0;
    QList<QJsonObject> nodes {QJsonDocument::fromJson(runProgram(QStringLiteral("swaymsg"), {"-t", "get_tree"})).object()};
    while (!nodes.isEmpty()) {
        const QJsonObject node = nodes.takeLast();
        for (const QJsonValue& child : node.value("floating_nodes").toArray()) {
            floating += child.toObject().value("name").toString() == title ? 1 : 0;
            nodes.append(child.toObject());
        }
        for (const QJsonValue& child : node.value("nodes").toArray()) {
            nodes.append(child.toObject());
        }
    }
    return floating;
}

// The program, with `notes` new notes and the workspace when `workspace`, all shown.
class ProgramWithNotes {
public:
    ProgramWithNotes(int notes, bool workspace)
        : m_notes(notes)
    {
        m_started = m_program.process().waitForStarted(waitMs) && waitUntil([] { return RunningProgram::takesRequests(); }, waitMs);
        if (m_started && workspace) {
            m_started = laterLaunch({"--open-workspace"}) == 0
                && waitUntil([] { return windowsTitled(QStringLiteral("Norvelle")) > 0; }, waitMs);
        }
        for (int note = 1; m_started && note <= notes; ++note) {
            m_started = laterLaunch({"--new-note"}) == 0
                && waitUntil([note] { return windowsTitled(QStringLiteral("Untitled")) == note; }, waitMs);
        }
    }
    bool started() const { return m_started; }
    bool notesShown() { return windowsTitled(QStringLiteral("Untitled")) == m_notes; }

private:
    RunningProgram m_program;
    int m_notes;
    bool m_started = false;
};

// A native editor opened over them, with the keyboard; false where it never took it.
bool nativeProgramTakesTheKeyboard(NativeTextWindow& native)
{
    if (native.waitUntilFocused(waitMs)) {
        return true;
    }
    // sway at times only marks a new window urgent.
    return testCompositor() == "sway" && native.focus(waitMs);
}

void expectNotesStayShownWhileANativeProgramIsActive(int notes, bool workspace)
{
    if (testCompositor() == "mutter") {
        GTEST_SKIP() << "mutter gives a native program opened over our windows no keyboard, nor a test a way to";
    }
    ProgramWithNotes program(notes, workspace);
    ASSERT_TRUE(program.started()) << "the notes never came up";

    NativeTextWindow native;
    ASSERT_TRUE(nativeProgramTakesTheKeyboard(native)) << "the native program never took the keyboard";
    EXPECT_FALSE(waitUntil([&] { return !program.notesShown(); }, watchMs)) << notesState();
    EXPECT_TRUE(native.isActive());
    if (testCompositor() == "sway") {
        EXPECT_EQ(floatingInSway(QStringLiteral("Untitled")), notes) << "a note was tiled";
    }
}

} // namespace

TEST(StickyAboveNativeProgramWaylandTest, ANoteStaysShownWhileANativeProgramIsActiveWithTheWorkspaceOpen)
{
    expectNotesStayShownWhileANativeProgramIsActive(1, true);
}

TEST(StickyAboveNativeProgramWaylandTest, TwoNotesStayShownWhileANativeProgramIsActive)
{
    expectNotesStayShownWhileANativeProgramIsActive(2, false);
}
