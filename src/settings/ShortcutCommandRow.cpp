#include "settings/ShortcutCommandRow.h"

#include "platform/Pasteboard.h"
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
    return QStringLiteral("norvelle --") + shortcutActionCommandLineOption(action);
}

ShortcutCommandRow::ShortcutCommandRow(NorvelleShortcutAction action, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(12);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(new TextLabel(shortcutActionTitle(action), viewFont(12, QFont::DemiBold), &SchemeColors::label, this));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(10);
    m_command = new TextLabel(command(action), mono, &SchemeColors::label, this);
    m_command->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(m_command);
    layout->addLayout(texts, 1);

    m_copy = makeSettingsButton(QStringLiteral("Copy"), 8, 28);
    m_copy->setAccessibleName(QStringLiteral("Copy %1").arg(command(action)));
    connect(m_copy, &QPushButton::clicked, this, [action] {
        PasteboardContents contents;
        contents.string = command(action);
        Pasteboard::general().write(contents);
    });
    layout->addWidget(m_copy, 0, Qt::AlignVCenter);
}

} // namespace norvelle
