#pragma once

#include <QString>

namespace norvelle::test {

// Installs the program of the tests' own build into `prefix` with `cmake --install`, as a user
// does. Returns what the install printed when it failed, and nothing when it succeeded.
QString installProgram(const QString& prefix);

} // namespace norvelle::test
