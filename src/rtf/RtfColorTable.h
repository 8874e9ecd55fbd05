#pragma once

#include "rtf/RtfControlWords.h"

#include <QColor>

#include <optional>
#include <vector>

namespace norvelle {

// The colour table (\colortbl) and the opacity of each of its colours (the alpha table), as the
// reader fills them; both are bounded.
class RtfColorTable {
public:
    // \colortbl and the alpha table's word each start their table afresh.
    void beginColors();
    void beginAlphas();
    // \red, \green and \blue in the colour table; \alpha in the alpha table.
    void applyColorWord(RtfWord word, int parameter);
    void applyAlphaWord(RtfWord word, int parameter);
    // The ";" that ends an entry of either table.
    void endColor();
    void endAlpha();

    // Entry `index` with its opacity; nothing for 0 (the default colour), an entry with no
    // component given, or one the table lacks.
    std::optional<QRgb> color(int index) const;

private:
    std::vector<std::optional<QRgb>> m_colors;
    std::optional<int> m_red, m_green, m_blue;
    std::vector<int> m_alphas;
    int m_alpha = 1000;
};

} // namespace norvelle
