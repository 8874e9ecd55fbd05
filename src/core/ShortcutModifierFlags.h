#pragma once

#include <QString>
#include <QtGlobal>

namespace norvelle {

// Modifier keys of a shortcut as device-independent flags. Command is Super in global hot
// keys; Option is Alt.
using ShortcutModifierFlags = quint32;

namespace ShortcutModifier {
inline constexpr ShortcutModifierFlags shift = 0x20000;
inline constexpr ShortcutModifierFlags control = 0x40000;
inline constexpr ShortcutModifierFlags option = 0x80000;
inline constexpr ShortcutModifierFlags command = 0x100000;
} // namespace ShortcutModifier

// The symbol rule: "⌃", "⌥", "⇧", "⌘" for the flags that are set, always in that order.
QString modifierSymbols(ShortcutModifierFlags flags);

// The same keys in the same order by their Linux names, joined with "+": "Shift+Super".
QString modifierNames(ShortcutModifierFlags flags);

// What the user reads for a shortcut: the modifier names and the upper-case letter, joined
// with "+" ("Shift+Super+V").
QString shortcutLabel(ShortcutModifierFlags flags, const QString& letter);

// The same shortcut in the desktop shortcut notation the GlobalShortcuts portal takes: the
// modifiers' names and the letter's key name, joined with "+" ("SHIFT+LOGO+v").
QString shortcutTrigger(ShortcutModifierFlags flags, const QString& letter);

// A trigger as a desktop reports it, in its own words and order ("Meta+Shift+K", "SHIFT+LOGO+k"),
// written the way labels are: the modifiers by their Linux names (Super for Meta and Logo), a
// letter in upper case; any other word is kept as it came.
QString readableTrigger(const QString& reported);

// Whether one of the triggers a desktop reports ("Meta+Shift+K", several split by "," or ";")
// is the shortcut of `flags` and `letter`, in whatever order it names the keys.
bool triggerNames(const QString& reported, ShortcutModifierFlags flags, const QString& letter);

} // namespace norvelle
