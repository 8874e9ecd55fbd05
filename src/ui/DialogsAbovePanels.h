#pragma once

namespace norvelle {

// Keeps every dialog, sheet and file chooser of the program above the floating panels (the
// notes, which stay above other windows) while it is open. A window manager stacks a dialog in
// the layer of the window it belongs to, which the panels cover. The windows themselves stay
// in their own layer.
void keepDialogsAbovePanels();

} // namespace norvelle
