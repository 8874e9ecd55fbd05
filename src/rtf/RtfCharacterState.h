#pragma once

#include "rtf/RtfControlWords.h"

namespace norvelle {

// The character formatting words in force in a group, as written: font and colours are still
// table numbers.
struct RtfCharacterState {
    int font = 0;
    int halfPoints = 24;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    int foreground = 0;
    int background = 0;

    // Applies a character formatting word (\plain resets to `defaultFont`); false when the word
    // is not one of them.
    bool apply(RtfWord word, int parameter, bool hasParameter, int defaultFont);
};

} // namespace norvelle
