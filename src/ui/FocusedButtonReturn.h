#pragma once

class QObject;

namespace norvelle {

// The watcher through which Return and Enter press the button (or the link drawn as one) that the
// keyboard moved the focus to, its ring showing, ahead of the window's default action and of any
// shortcut bound to Return; the program's style puts it on every button. From a field, or where
// no button is so chosen, Return goes on to the default action.
QObject& focusedButtonReturn();

} // namespace norvelle
