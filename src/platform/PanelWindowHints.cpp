#include "platform/PanelWindowHints.h"

#include <QGuiApplication>
#include <QWidget>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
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

// Whether the window manager lists `atom` among what it supports (_NET_SUPPORTED).
bool windowManagerSupports(Display* display, const char* atom)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    constexpr long mostAtoms = 4096;
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_SUPPORTED", False), 0,
            mostAtoms, False, XA_ATOM, &type, &format, &items, &remaining, &data)
            != Success
        || !data) {
        return false;
    }
    const Atom wanted = XInternAtom(display, atom, False);
    // Xlib hands 32-bit items over as longs.
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    const bool found = format == 32 && std::find(atoms, atoms + items, wanted) != atoms + items;
    XFree(data);
    return found;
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
    if (!display || !windowManagerSupports(display, "_KDE_NET_WM_STATE_SKIP_SWITCHER")) {
        return;
    }
    Atom normal = XInternAtom(display, "_NET_WM_WINDOW_TYPE_NORMAL", False);
    XChangeProperty(display, Window(window.winId()), XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
        PropModeReplace, reinterpret_cast<unsigned char*>(&normal), 1);
    addStates(window, {"_KDE_NET_WM_STATE_SKIP_SWITCHER"});
}

} // namespace norvelle
