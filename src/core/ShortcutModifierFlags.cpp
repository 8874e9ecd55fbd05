#include "core/ShortcutModifierFlags.h"

#include <QStringList>

#include <array>

namespace norvelle {

namespace {

struct ModifierKey {
    ShortcutModifierFlags flag;
    const char* symbol;
    const char* linuxName;
    const char* xkbName; // the desktop shortcut notation's name
};

// The one order every label follows.
constexpr std::array<ModifierKey, 4> modifierKeys {{
    {ShortcutModifier::control, "⌃", "Ctrl", "CTRL"},
    {ShortcutModifier::option, "⌥", "Alt", "ALT"},
    {ShortcutModifier::shift, "⇧", "Shift", "SHIFT"},
    {ShortcutModifier::command, "⌘", "Super", "LOGO"},
}};

} // namespace

QString modifierSymbols(ShortcutModifierFlags flags)
{
    QString symbols;
    for (const ModifierKey& key : modifierKeys) {
        if (flags & key.flag) {
            symbols += QString::fromUtf8(key.symbol);
        }
    }
    return symbols;
}

QString modifierNames(ShortcutModifierFlags flags)
{
    QStringList names;
    for (const ModifierKey& key : modifierKeys) {
        if (flags & key.flag) {
            names << QString::fromLatin1(key.linuxName);
        }
    }
    return names.join(QLatin1Char('+'));
}

QString shortcutLabel(ShortcutModifierFlags flags, const QString& letter)
{
    const QString names = modifierNames(flags);
    const QString key = letter.toUpper();
    return names.isEmpty() ? key : names + QLatin1Char('+') + key;
}

QString shortcutTrigger(ShortcutModifierFlags flags, const QString& letter)
{
    QStringList parts;
    for (const ModifierKey& key : modifierKeys) {
        if (flags & key.flag) {
            parts << QString::fromLatin1(key.xkbName);
        }
    }
    // The key is named by its keysym, lower-case for a letter.
    parts << letter.toLower();
    return parts.join(QLatin1Char('+'));
}

} // namespace norvelle
