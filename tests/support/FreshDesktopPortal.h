#pragma once

#include <QStringList>
#include <gtest/gtest.h>

namespace norvelle::test {

// The names the session's desktop portal and its back-ends own on the session bus while they run.
QStringList runningDesktopPortal();

// Ends the session's desktop portal and the back-ends it started before a test program's first
// test, so that its first call to the portal starts them afresh: a back-end an earlier program
// woke (through a GTK program's settings, say) does not answer this one. ctest runs every test
// as a program of its own; the tests of a program run whole share the portal session the
// process keeps for its life (the hot keys' one), as a run of Norvelle does.
class FreshDesktopPortalListener : public testing::EmptyTestEventListener {
public:
    void OnTestProgramStart(const testing::UnitTest&) override;
};

} // namespace norvelle::test
