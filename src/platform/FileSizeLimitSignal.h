#pragma once

namespace norvelle {

// From here on, a write past the user's file size limit (ulimit -f) fails with EFBIG, as one on a
// full disk fails, instead of ending the process. Done with a handler that does nothing rather
// than by ignoring the signal: an ignored signal stays ignored in every program this one starts
// (the browser, the desktop's opener), a handled one is theirs to decide again.
void failWritesPastFileSizeLimit();

} // namespace norvelle
