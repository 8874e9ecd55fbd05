#pragma once

#include <QProcess>
#include <QString>

namespace norvelle::test {

// A native Wayland text editor in the test's session (mousepad, a GTK program, on the session's
// Wayland display rather than Xwayland) for a test to type or paste into; what it holds is
// read through the accessibility bus, as a screen reader reads it. Ends with the object.
class NativeTextWindow {
public:
    // Opens with `text` in it (saved first to a file in the test's home).
    explicit NativeTextWindow(const QString& text = {});
    ~NativeTextWindow();
    NativeTextWindow(const NativeTextWindow&) = delete;
    NativeTextWindow& operator=(const NativeTextWindow&) = delete;

    // Whether its window came up and has the keyboard, as a window the user just opened does.
    bool waitUntilFocused(int timeoutMs = 30000);

    // Gives its window the keyboard again (after another window took it) and waits until it
    // has it. False where the compositor gives a test no way to (mutter).
    bool focus(int timeoutMs = 30000);

    // The text it holds, line breaks included; empty while it is not on the bus.
    QString text();

    // Whether its window has the keyboard.
    bool isActive();

private:
    bool askCompositorToFocus();

    QProcess m_process;
};

} // namespace norvelle::test
