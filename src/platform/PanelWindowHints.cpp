#include "platform/PanelWindowHints.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QWidget>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <initializer_list>
#include <vector>

namespace norvelle {

namespace {

// The X display `window` shows on; null without X11 or for a window inside another.
Display* displayOf(const QWidget& window)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 && window.isWindow() ? x11->display() : nullptr;
}

// The bytes of `property` of `window` as the window manager left them; empty when it is not there.
QByteArray propertyBytes(Display* display, Window window, const char* property)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    constexpr long longestName = 64;
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, longestName, False,
            AnyPropertyType, &type, &format, &items, &remaining, &data)
            != Success
        || !data) {
        return {};
    }
    // Xlib hands 32-bit items over as longs.
    const int itemSize = format == 32 ? int(sizeof(long)) : format / 8;
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(items) * itemSize);
    XFree(data);
    return bytes;
}

// The name the window manager gives itself on its check window, "KWin" for KWin.
QByteArray windowManagerName(Display* display)
{
    const QByteArray check = propertyBytes(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK");
    if (check.size() != sizeof(long)) {
        return {};
    }
    return propertyBytes(display, Window(*reinterpret_cast<const long*>(check.constData())), "_NET_WM_NAME");
}

void addStates(QWidget& window, std::initializer_list<const char*> names)
{
    Display* display = displayOf(window);
    if (!display) {
        return;
    }
    const Window id = Window(window.winId());
    std::vector<Atom> states;
    for (const char* name : names) {
        states.push_back(XInternAtom(display, name, False));
    }
    // Qt keeps the states it finds on an unmapped window and adds its own when it maps it.
    XChangeProperty(display, id, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeAppend,
        reinterpret_cast<unsigned char*>(states.data()), int(states.size()));
    XSync(display, False);
}

} // namespace

void PanelWindowHints::skipTaskbarAndPager(QWidget& window)
{
    addStates(window, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
}

void PanelWindowHints::keepAbove(QWidget& window)
{
    addStates(window, {"_NET_WM_STATE_ABOVE"});
}

void PanelWindowHints::stayShownWhileOtherProgramsAreActive(QWidget& window)
{
    Display* display = displayOf(window);
    if (!display || windowManagerName(display) != "KWin") {
        return;
    }
    Atom normal = XInternAtom(display, "_NET_WM_WINDOW_TYPE_NORMAL", False);
    XChangeProperty(display, Window(window.winId()), XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
        PropModeReplace, reinterpret_cast<unsigned char*>(&normal), 1);
    addStates(window, {"_KDE_NET_WM_STATE_SKIP_SWITCHER"});
}

} // namespace norvelle
