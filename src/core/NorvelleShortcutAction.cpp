#include "core/NorvelleShortcutAction.h"

namespace norvelle {

namespace {

struct ActionText {
    const char* rawValue;
    const char* title;
    const char* defaultLetter;
    const char* commandLineOption;
};

// Indexed by the enumeration's value.
constexpr std::array<ActionText, 3> actionTexts {{
    {"openWorkspace", "Open workspace", "k", "open-workspace"},
    {"newNote", "New note", "n", "new-note"},
    {"clipboardHistory", "Clipboard history", "v", "toggle-clip-strip"},
}};

const ActionText& textOf(NorvelleShortcutAction action)
{
    return actionTexts.at(size_t(action));
}

} // namespace

const std::array<NorvelleShortcutAction, 3>& allShortcutActions()
{
    static const std::array<NorvelleShortcutAction, 3> actions {NorvelleShortcutAction::openWorkspace,
        NorvelleShortcutAction::newNote, NorvelleShortcutAction::clipboardHistory};
    return actions;
}

QString shortcutActionRawValue(NorvelleShortcutAction action)
{
    return QString::fromLatin1(textOf(action).rawValue);
}

QString shortcutActionTitle(NorvelleShortcutAction action)
{
    return QString::fromLatin1(textOf(action).title);
}

QString shortcutActionDefaultLetter(NorvelleShortcutAction action)
{
    return QString::fromLatin1(textOf(action).defaultLetter);
}

QString shortcutActionCommandLineOption(NorvelleShortcutAction action)
{
    return QString::fromLatin1(textOf(action).commandLineOption);
}

std::optional<NorvelleShortcutAction> shortcutActionForCommandLineOption(const QString& option)
{
    for (NorvelleShortcutAction action : allShortcutActions()) {
        if (shortcutActionCommandLineOption(action) == option) {
            return action;
        }
    }
    return std::nullopt;
}

} // namespace norvelle
