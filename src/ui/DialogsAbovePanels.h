#pragma once

class QObject;

namespace norvelle {

// The watcher that keeps a dialog, sheet or file chooser of the program above the floating panels
// (the notes, which stay above other windows) while it is open; the program's style puts it on
// every window. A window manager stacks a dialog in the layer of the window it belongs to, which
// the panels cover. The windows themselves stay in their own layer.
QObject& dialogsAbovePanels();

} // namespace norvelle
