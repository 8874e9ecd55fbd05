#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace norvelle::test {

// The norvelle program built beside the test programs.
QString programPath();

// The program as a process of its own in the test's home, past the welcome; killed with the
// object when still running.
class RunningProgram {
public:
    explicit RunningProgram(QString program = programPath(),
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(), const QStringList& arguments = {});
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    QProcess& process() { return m_process; }

    // Whether a copy in the test's home takes requests from later launches yet.
    static bool takesRequests();

    // A second launch returns at once once this copy listens for it. Until then a second
    // launch would become the running copy itself, so it is only tried once the socket answers.
    bool isListening();

private:
    QString m_program;
    QProcess m_process;
};

// The exit code of a later launch with `arguments`; -1 when it did not end by itself.
int laterLaunch(const QStringList& arguments);

// Visible windows on the X display whose title is exactly `title`; all of them for no title.
int windowsTitled(const QString& title);

} // namespace norvelle::test
