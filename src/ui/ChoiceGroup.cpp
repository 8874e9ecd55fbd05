#include "ui/ChoiceGroup.h"

#include <QAbstractButton>

namespace norvelle {

ChoiceGroup::ChoiceGroup(QObject* parent)
    : QButtonGroup(parent)
{
    setExclusive(true);
}

void ChoiceGroup::add(QAbstractButton* button, std::function<void()> onChosen)
{
    button->setCheckable(true);
    // What makes the reader call a checkable button a radio button; the group keeps it exclusive.
    button->setAutoExclusive(true);
    addButton(button);
    // A reader toggles a radio button rather than clicking it: the choice follows the check.
    connect(button, &QAbstractButton::toggled, this, [this, onChosen = std::move(onChosen)](bool checked) {
        if (checked && !m_choosing) {
            onChosen();
        }
    });
}

void ChoiceGroup::choose(QAbstractButton* button)
{
    m_choosing = true;
    if (button) {
        button->setChecked(true);
    } else if (QAbstractButton* checked = checkedButton()) {
        // An exclusive group keeps its checked button.
        setExclusive(false);
        checked->setChecked(false);
        setExclusive(true);
    }
    m_choosing = false;
}

} // namespace norvelle
