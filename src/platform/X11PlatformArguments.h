#pragma once

#include <QByteArray>

#include <vector>

namespace norvelle {

// The command line QApplication is built with. Norvelle's windows are X11 windows in every
// session, since its hot keys, clipboard watch and paste keystroke speak X: where an X display
// exists it asks Qt for its xcb platform, whatever QT_QPA_PLATFORM says, unless the command
// line names a platform itself. On the command line rather than in the environment, so that the
// programs Norvelle opens keep the user's choice. Lives as long as the application.
class X11PlatformArguments {
public:
    X11PlatformArguments(int argc, char** argv);
    X11PlatformArguments(const X11PlatformArguments&) = delete;
    X11PlatformArguments& operator=(const X11PlatformArguments&) = delete;

    // As QApplication takes them: it keeps both and takes out the arguments it reads.
    int& argc() { return m_argc; }
    char** argv() { return m_pointers.data(); }

private:
    std::vector<QByteArray> m_arguments;
    std::vector<char*> m_pointers;
    int m_argc = 0;
};

} // namespace norvelle
