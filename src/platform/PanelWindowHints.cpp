#include "platform/PanelWindowHints.h"

#include <QGuiApplication>
#include <QWidget>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <initializer_list>
#include <vector>

namespace norvelle {

namespace {

void addStates(QWidget& window, std::initializer_list<const char*> names)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display || !window.isWindow()) {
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

} // namespace norvelle
