#pragma once

#include <QButtonGroup>

#include <functional>

namespace norvelle {

// Buttons of which at most one is chosen, told to a screen reader as radio buttons with the
// chosen one checked. `choose` follows what is shown; a click, Space or the reader's toggle
// checks a button and runs what it chooses.
class ChoiceGroup : public QButtonGroup {
    Q_OBJECT
public:
    explicit ChoiceGroup(QObject* parent = nullptr);

    // `onChosen` runs each time the user checks `button`.
    void add(QAbstractButton* button, std::function<void()> onChosen);
    // Checks `button` alone, or none when it is null, without running what it chooses.
    void choose(QAbstractButton* button);

private:
    bool m_choosing = false;
};

} // namespace norvelle
