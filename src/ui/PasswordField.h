#pragma once

class QLineEdit;

namespace norvelle {

// Qt tells assistive tools the very characters typed into or taken out of a line edit whatever
// its echo mode, and a screen reader speaks them: a password would be read out letter by letter.
// Makes `field` a password field whose changes are told as the eye sees them, an echo character
// for each character.
void makePasswordField(QLineEdit& field);

} // namespace norvelle
