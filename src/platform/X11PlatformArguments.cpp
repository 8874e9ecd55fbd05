#include "platform/X11PlatformArguments.h"

#include "platform/SystemLog.h"

#include <algorithm>

namespace norvelle {

namespace {

// Qt reads both spellings.
bool namesPlatform(int argc, char** argv)
{
    return std::any_of(argv + std::min(argc, 1), argv + argc, [](const char* argument) {
        return qstrcmp(argument, "-platform") == 0 || qstrcmp(argument, "--platform") == 0;
    });
}

} // namespace

X11PlatformArguments::X11PlatformArguments(int argc, char** argv)
    : m_arguments(argv, argv + argc)
{
    if (!namesPlatform(argc, argv) && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        const QString asked = qEnvironmentVariable("QT_QPA_PLATFORM");
        if (!asked.isEmpty() && asked != QLatin1String("xcb")) {
            SystemLog("app").notice(QStringLiteral("QT_QPA_PLATFORM=%1 is not followed: Norvelle's windows are X11 windows "
                                                   "in every session, on Qt's xcb platform (-platform on its command line "
                                                   "chooses another)")
                                        .arg(asked));
        }
        m_arguments.insert(m_arguments.begin() + std::min(argc, 1), {QByteArray("-platform"), QByteArray("xcb")});
    }
    for (QByteArray& argument : m_arguments) {
        m_pointers.push_back(argument.data());
    }
    m_pointers.push_back(nullptr);
    m_argc = int(m_arguments.size());
}

} // namespace norvelle
