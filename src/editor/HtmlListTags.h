#pragma once

#include <QStringView>

#include <vector>

namespace norvelle {

// What the tags of an HTML list say that Qt's reading of them drops.
namespace HtmlListTags {

struct List {
    // The number of an ordered list's first item (`start`).
    int start = 1;
    // Its marker is a dash: a CSS `list-style-type` string on the list or its first item.
    bool dash = false;
    // Each item's own number (`value`), from which the next ones count on, or -1.
    std::vector<int> values;
};

// The lists of `html` that hold an item, in the order their first items come: the order in
// which Qt makes its lists. Comments, scripts and style sheets hold none.
std::vector<List> listsOf(QStringView html);

} // namespace HtmlListTags

} // namespace norvelle
