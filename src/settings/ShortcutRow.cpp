#include "settings/ShortcutRow.h"

#include "core/AppDelegating.h"
#include "core/NorvelleShortcutsProfile.h"
#include "platform/PortalGlobalShortcuts.h"
#include "settings/ToggleSwitch.h"
#include "ui/SchemePalette.h"
#include "ui/TextLabel.h"
#include "ui/ViewFont.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace norvelle {

namespace {

QString presetTitle(ShortcutModifierPreset preset)
{
    const QString names = modifierNames(modifierFlags(preset));
    return preset == ShortcutModifierPreset::commandShift ? names + QStringLiteral(" — recommended") : names;
}

} // namespace

ShortcutRow::ShortcutRow(NorvelleShortcutAction action, const GlobalHotKeys& hotKeys, const AppDelegating* app,
    QWidget* parent)
    : QWidget(parent)
    , m_action(action)
    , m_hotKeys(hotKeys)
    , m_app(app)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 10, 0, 10);
    layout->setSpacing(8);
    layout->addWidget(new TextLabel(shortcutActionTitle(action), viewFont(12, QFont::DemiBold), &SchemeColors::label, this));
    m_active = new TextLabel({}, viewFont(10), &SchemeColors::secondaryText, this);
    layout->addWidget(m_active);
    m_desktopNote = new TextLabel({}, viewFont(11), &SchemeColors::label, this);
    m_desktopNote->setWordWrap(true);
    m_desktopNote->hide();
    layout->addWidget(m_desktopNote);

    const QString defaultLetter = shortcutActionDefaultLetter(action);
    const QString defaultTitle = QStringLiteral("Use Norvelle default (%1)")
                                     .arg(shortcutLabel(modifierFlags(ShortcutModifierPreset::commandShift), defaultLetter));
    auto* switchRow = new QHBoxLayout;
    switchRow->setSpacing(12);
    switchRow->addWidget(new TextLabel(defaultTitle, viewFont(13), &SchemeColors::label, this), 1);
    m_default = new ToggleSwitch(this);
    m_default->setAccessibleName(defaultTitle);
    switchRow->addWidget(m_default);
    layout->addLayout(switchRow);

    m_modifiers = new QComboBox;
    for (const ShortcutModifierPreset preset : allShortcutModifierPresets()) {
        m_modifiers->addItem(presetTitle(preset), QVariant::fromValue(int(preset)));
    }
    m_letter = new QComboBox;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        m_letter->addItem(QString(QChar(letter)).toUpper(), QString(QChar(letter)));
    }
    m_letter->setMaxVisibleItems(13);
    for (QComboBox* picker : {m_modifiers, m_letter}) {
        followSchemeOf(*picker->view()->window(), *picker);
    }
    m_pickers = new QWidget(this);
    auto* pickers = new QVBoxLayout(m_pickers);
    pickers->setContentsMargins(0, 0, 0, 0);
    pickers->setSpacing(6);
    pickers->addWidget(makeLabelledPicker(QStringLiteral("Modifiers"), m_modifiers));
    pickers->addWidget(makeLabelledPicker(QStringLiteral("Letter key"), m_letter));
    layout->addWidget(m_pickers);
    // One width for both, wide enough for the longest choice ("Shift+Super — recommended").
    const int pickerWidth = std::max({200, m_modifiers->sizeHint().width(), m_letter->sizeHint().width()});
    m_modifiers->setFixedWidth(pickerWidth);
    m_letter->setFixedWidth(pickerWidth);
    m_modifiers->installEventFilter(this);
    m_letter->installEventFilter(this);

    connect(m_default, &QAbstractButton::clicked, this, [this](bool on) {
        ActionShortcut proposal = m_entry;
        proposal.usesDefault = on;
        emit changeRequested(m_action, proposal);
    });
    connect(m_modifiers, &QComboBox::activated, this, [this](int index) {
        ActionShortcut proposal = m_entry;
        proposal.modifierPreset = allShortcutModifierPresets()[index];
        emit changeRequested(m_action, proposal);
    });
    connect(m_letter, &QComboBox::activated, this, [this](int index) {
        ActionShortcut proposal = m_entry;
        proposal.keyLetter = m_letter->itemData(index).toString();
        emit changeRequested(m_action, proposal);
    });
    refreshActive();
}

// A user trying a shortcut while a picker has the keyboard types a chord into it; a picker would
// take its letter or arrow as a choice and quietly change the shortcut. So would the wheel of a
// user scrolling the pane past it: the wheel goes on to the pane.
bool ShortcutRow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        QCoreApplication::sendEvent(this, event);
        return true;
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        const auto modifiers = static_cast<QKeyEvent*>(event)->modifiers();
        if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
            return event->type() == QEvent::KeyPress;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QWidget* ShortcutRow::makeLabelledPicker(const QString& title, QComboBox* picker)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(new TextLabel(title, viewFont(13), &SchemeColors::label, row), 1);
    picker->setAccessibleName(title);
    layout->addWidget(picker);
    return row;
}

void ShortcutRow::showEntry(const ActionShortcut& entry)
{
    m_entry = entry;
    const QSignalBlocker blockSwitch(m_default);
    m_default->setChecked(entry.usesDefault);
    m_pickers->setVisible(!entry.usesDefault);
    const auto& presets = allShortcutModifierPresets();
    m_modifiers->setCurrentIndex(int(std::find(presets.begin(), presets.end(), entry.modifierPreset) - presets.begin()));
    // An empty letter shows the default one; a first character that is no letter shows none.
    const QString letter = entry.keyLetter.isEmpty() ? shortcutActionDefaultLetter(m_action) : entry.keyLetter.left(1).toLower();
    m_letter->setCurrentIndex(m_letter->findData(letter));
    refreshActive();
}

void ShortcutRow::refreshActive()
{
    const NorvelleShortcutsProfile profile = loadShortcutsProfile();
    const QString label = profile.label(m_action);
    if (m_hotKeys.route() == HotKeyRoute::desktopShortcuts) {
        showDesktopKeys(m_hotKeys.desktopTrigger(shortcutActionRawValue(m_action)), profile.effectiveShortcut(m_action));
        return;
    }
    m_desktopNote->hide();
    m_active->setText(m_app && m_app->isShortcutHeldElsewhere(m_action)
            ? QStringLiteral("Active: none — another program uses %1").arg(label)
            : QStringLiteral("Active: ") + label);
}

// What the desktop reports is shown as it reports it; the chosen keys are claimed only when the
// desktop names them too.
void ShortcutRow::showDesktopKeys(const std::optional<QString>& trigger, const EffectiveShortcut& chosen)
{
    if (!trigger) {
        m_active->setText(QStringLiteral("Active: your desktop has not said which keys"));
        m_desktopNote->hide();
        return;
    }
    const QString where = QStringLiteral("To change it, open the keyboard shortcuts in your desktop’s settings and look for “%1”.")
                              .arg(PortalGlobalShortcuts::sessionToken());
    if (trigger->trimmed().isEmpty()) {
        m_active->setText(QStringLiteral("Active: none — your desktop gives it no keys"));
        m_desktopNote->setText(QStringLiteral("Your desktop has not given %1 to “%2”. %3")
                                   .arg(shortcutLabel(chosen.flags, chosen.letter), shortcutActionTitle(m_action), where));
        m_desktopNote->show();
        return;
    }
    const QString held = readableTrigger(*trigger);
    m_active->setText(QStringLiteral("Active: %1 (set in your desktop’s settings)").arg(held));
    m_desktopNote->setVisible(!triggerNames(*trigger, chosen.flags, chosen.letter));
    m_desktopNote->setText(QStringLiteral("Your desktop keeps %1 for “%2”, so %3 does nothing yet. %4")
                               .arg(held, shortcutActionTitle(m_action), shortcutLabel(chosen.flags, chosen.letter), where));
}

} // namespace norvelle
