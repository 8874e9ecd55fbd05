#include "settings/ShortcutCommandRow.h"

#include "clipboard/ClipboardMonitor.h"
#include "core/AppDelegating.h"
#include "platform/ProgramCommand.h"
#include "settings/SettingsButton.h"
#include "ui/TextLabel.h"
#include "ui/ViewFont.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace norvelle {

QString ShortcutCommandRow::command(NorvelleShortcutAction action)
{
    return shellWord(programCommand()) + QStringLiteral(" --") + shortcutActionCommandLineOption(action);
}

ShortcutCommandRow::ShortcutCommandRow(NorvelleShortcutAction action, AppDelegating* app, QWidget* parent)
    : QWidget(parent)
{
    const QString text = command(action);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(12);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(new TextLabel(shortcutActionTitle(action), viewFont(12, QFont::DemiBold), &SchemeColors::label, this));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(10);
    m_command = new TextLabel(text, mono, &SchemeColors::label, this);
    m_command->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(m_command);
    layout->addLayout(texts, 1);

    m_copy = makeSettingsButton(QStringLiteral("Copy"), 8, 28);
    m_copy->setAccessibleName(QStringLiteral("Copy %1").arg(text));
    connect(m_copy, &QPushButton::clicked, this, [app, text] {
        if (app) {
            app->clipboardMonitor().copyText(text, 0.22);
        }
    });
    layout->addWidget(m_copy, 0, Qt::AlignVCenter);
}

} // namespace norvelle
