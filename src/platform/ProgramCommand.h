#pragma once

#include <QString>

namespace norvelle {

// How a command line or a desktop entry starts this very program: by its name when the PATH
// finds this program, as it finds an installed one; by its real path otherwise, as for a
// program run from its build folder or while another copy is installed.
QString programCommand();

// `argument` as one word of a POSIX shell command line: as it is when the shell would read it
// so, else in single quotes.
QString shellWord(const QString& argument);

} // namespace norvelle
