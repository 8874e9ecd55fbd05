#include "settings/ShortcutsPane.h"

#include "platform/NotificationCenter.h"
#include "platform/PortalGlobalShortcuts.h"
#include "settings/SettingsButton.h"
#include "settings/SettingsSection.h"
#include "settings/ShortcutCommandRow.h"
#include "settings/ShortcutRow.h"
#include "ui/MessageBoxRoom.h"
#include "ui/SchemePalette.h"
#include "ui/TextLabel.h"

#include <QMessageBox>
#include <QPushButton>

namespace norvelle {

namespace {

QString presetNames(ShortcutModifierPreset preset)
{
    return modifierNames(modifierFlags(preset));
}

QString shortcutsExplanation()
{
    const ShortcutModifierFlags commandShift = modifierFlags(ShortcutModifierPreset::commandShift);
    return QStringLiteral("Norvelle only offers shortcuts with %1, %2, or %3 so they don’t replace common "
                          "single-%4 desktop shortcuts (Lock Screen, Show Desktop, the launcher, and similar). %5, %6, and "
                          "%7 are not allowed — they stay free for screenshot tools.")
        .arg(presetNames(ShortcutModifierPreset::commandShift), presetNames(ShortcutModifierPreset::commandOption),
            presetNames(ShortcutModifierPreset::controlOptionCommand), modifierNames(ShortcutModifier::command),
            shortcutLabel(commandShift, QStringLiteral("3")), shortcutLabel(commandShift, QStringLiteral("4")),
            shortcutLabel(commandShift, QStringLiteral("5")));
}

const QString trayText = QStringLiteral("Use the tray icons for clipboard history and creating a new note.");

QString desktopHoldsText()
{
    return QStringLiteral("Your desktop holds Norvelle’s shortcuts, so they work from any app. Norvelle asks it for the "
                          "keys below, and it may keep others. To see or change them, open the keyboard shortcuts in your "
                          "desktop’s settings and look for “%1”.")
        .arg(PortalGlobalShortcuts::sessionToken());
}

const QString nobodyHoldsText = QStringLiteral(
    "This desktop passes Norvelle’s shortcuts on only while a Norvelle window is active. To use them from any "
    "app, add a custom shortcut for each of these commands in your desktop’s keyboard settings:");

const QString lostDesktopText = QStringLiteral(
    "Your desktop held Norvelle’s shortcuts until its shortcut service stopped, and it did not take them back, so "
    "they now work only while a Norvelle window is active. To use them from any app, add a custom shortcut for each of these commands in your desktop’s keyboard settings:");

} // namespace

ShortcutsPane::ShortcutsPane(AppDelegating* app, QWidget* parent)
    : ShortcutsPane(GlobalHotKeys::system(), app, parent)
{
}

ShortcutsPane::ShortcutsPane(GlobalHotKeys& hotKeys, AppDelegating* app, QWidget* parent)
    : SettingsForm(parent)
    , m_profile(loadShortcutsProfile())
    , m_hotKeys(hotKeys)
{
    m_trayText = addSection(QStringLiteral("Tray"))->addText(trayText, 13);

    m_desktop = addSection(QStringLiteral("Shortcuts on this desktop"));
    m_desktopText = m_desktop->addText({}, 13, &SchemeColors::label);
    for (const NorvelleShortcutAction action : allShortcutActions()) {
        auto* row = new ShortcutCommandRow(action, app);
        m_commands.emplace(action, row);
        m_desktop->addRow(row);
    }

    SettingsSection* shortcuts = addSection(QStringLiteral("Keyboard shortcuts"));
    shortcuts->addText(shortcutsExplanation());
    for (const NorvelleShortcutAction action : allShortcutActions()) {
        auto* row = new ShortcutRow(action, m_hotKeys, app);
        connect(row, &ShortcutRow::changeRequested, this, &ShortcutsPane::applyShortcutChange);
        m_rows.emplace(action, row);
        shortcuts->addRow(row);
    }
    m_restore = makeSettingsButton(QStringLiteral("Restore default shortcuts"), 8, 28);
    connect(m_restore, &QPushButton::clicked, this, &ShortcutsPane::restoreDefaults);
    shortcuts->addButtons({m_restore});

    // The "Active:" lines follow the stored profile, whoever saved it, and what the desktop reports.
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(shortcutsChangedNotification(), this, [this](const Notification&) { showActive(); });
    center.addObserver(desktopTriggersChangedNotification(), this, [this](const Notification&) { showActive(); });
    center.addObserver(hotKeyRouteChangedNotification(), this, [this](const Notification&) {
        showRoute();
        showActive();
    });
    showProfile();
    showRoute();
}

void ShortcutsPane::showRoute()
{
    const HotKeyRoute route = m_hotKeys.route();
    m_trayText->setText(route == HotKeyRoute::keyGrabs ? trayText + QStringLiteral(" The global shortcuts below work from any app — no extra permissions needed.") : trayText);
    m_desktop->setVisible(route != HotKeyRoute::keyGrabs);
    if (route == HotKeyRoute::desktopShortcuts) {
        m_desktopText->setText(desktopHoldsText());
    } else {
        m_desktopText->setText(m_hotKeys.lostDesktop() ? lostDesktopText : nobodyHoldsText);
    }
    for (const auto& [action, row] : m_commands) {
        row->setVisible(route == HotKeyRoute::focusedKeyGrabs);
    }
}

void ShortcutsPane::showActive()
{
    for (const auto& [action, row] : m_rows) {
        row->refreshActive();
    }
}

void ShortcutsPane::applyShortcutChange(NorvelleShortcutAction action, const ActionShortcut& proposal)
{
    if (const std::optional<QString> message = shortcutValidationMessage(action, proposal, m_profile)) {
        showAlert(*message);
        // The control that was operated goes back to the entry in force.
        m_rows.at(action)->showEntry(m_profile.shortcut(action));
        return;
    }
    m_profile.setShortcut(action, proposal);
    saveShortcutsProfile(m_profile);
    m_rows.at(action)->showEntry(proposal);
}

void ShortcutsPane::restoreDefaults()
{
    m_profile = NorvelleShortcutsProfile::defaults();
    saveShortcutsProfile(m_profile);
    showProfile();
}

void ShortcutsPane::showProfile()
{
    for (const auto& [action, row] : m_rows) {
        row->showEntry(m_profile.shortcut(action));
    }
}

void ShortcutsPane::showAlert(const QString& message)
{
    m_alertMessage = message;
    if (!m_alert) {
        m_alert = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Norvelle"), QString(), QMessageBox::NoButton, window());
        m_alert->addButton(QStringLiteral("OK"), QMessageBox::RejectRole);
        m_alert->setWindowModality(Qt::WindowModal);
        followSchemeOf(*m_alert, *this);
        connect(m_alert, &QDialog::finished, this, [this] { m_alertMessage.reset(); });
    }
    m_alert->setText(QStringLiteral("Norvelle"));
    m_alert->setInformativeText(message);
    // After the texts: setting them lays the box out anew.
    giveMessageRoom(*m_alert);
    m_alert->open();
}

} // namespace norvelle
