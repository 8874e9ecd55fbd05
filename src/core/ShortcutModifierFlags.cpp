#include "core/ShortcutModifierFlags.h"

#include <QRegularExpression>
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

// The other names desktops give the modifiers, upper case.
QString linuxNameOf(const QString& word)
{
    const QString upper = word.toUpper();
    for (const ModifierKey& key : modifierKeys) {
        if (upper == QLatin1String(key.xkbName) || upper == QString::fromLatin1(key.linuxName).toUpper()) {
            return QString::fromLatin1(key.linuxName);
        }
    }
    if (upper == QLatin1String("META") || upper == QLatin1String("SUPER")) {
        return QStringLiteral("Super");
    }
    if (upper == QLatin1String("CONTROL") || upper == QLatin1String("PRIMARY")) {
        return QStringLiteral("Ctrl");
    }
    return {};
}

QString readableWord(const QString& word)
{
    const QString name = linuxNameOf(word);
    if (!name.isEmpty()) {
        return name;
    }
    return word.size() == 1 ? word.toUpper() : word;
}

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

QString readableTrigger(const QString& reported)
{
    static const QRegularExpression word(QStringLiteral("[^+,;\\s]+"));
    QString readable;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& match : word.globalMatch(reported)) {
        readable += reported.mid(from, match.capturedStart() - from) + readableWord(match.captured());
        from = match.capturedEnd();
    }
    return readable + reported.mid(from);
}

bool triggerNames(const QString& reported, ShortcutModifierFlags flags, const QString& letter)
{
    QStringList wanted = shortcutLabel(flags, letter).split(QLatin1Char('+'));
    wanted.sort();
    static const QRegularExpression separator(QStringLiteral("[,;]"));
    for (const QString& trigger : readableTrigger(reported).split(separator)) {
        QStringList keys;
        for (const QString& key : trigger.split(QLatin1Char('+'))) {
            keys << key.trimmed();
        }
        keys.sort();
        if (keys == wanted) {
            return true;
        }
    }
    return false;
}

} // namespace norvelle
