#pragma once

class QLineEdit;

namespace norvelle {

// Qt tells assistive tools of the selection and caret a field sets as Tab or a shortcut brings
// the keyboard into it before it tells them that the field took the focus, so a screen reader
// takes the field for the control it was already on and says nothing. Here the field selects its
// text as Tab does once the news of the focus is out.
void announceFocusFirst(QLineEdit& field);

} // namespace norvelle
