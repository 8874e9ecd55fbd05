#include "support/NativeTextWindow.h"

#include "support/ProgramRun.h"
#include "support/TestHome.h"
#include "support/TextEditorProgram.h"
#include "support/WaylandSession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>

namespace norvelle::test {

namespace {

const QString application = QStringLiteral("mousepad");

QByteArray readAccessible(const QStringList& arguments)
{
    return runProgram(QStringLiteral(NORVELLE_ACCESSIBLE_TREE), QStringList {application} + arguments);
}

// KWin has no command for it: a script of its own, run through its scripting bus, does it.
bool focusInKWin(qint64 pid)
{
    QTemporaryFile script;
    if (!script.open()) {
        return false;
    }
    script.write(QStringLiteral("for (const client of workspace.clientList()) {\n"
                                "    if (client.pid === %1) {\n"
                                "        workspace.activeClient = client;\n"
                                "    }\n"
                                "}\n")
                     .arg(pid)
                     .toUtf8());
    script.close();
    const QString name = QStringLiteral("norvelle-test-focus");
    const QStringList scripting {"call", "--session", "--dest", "org.kde.KWin", "--object-path", "/Scripting", "--method"};
    runProgram(QStringLiteral("gdbus"), scripting + QStringList {"org.kde.kwin.Scripting.unloadScript", name});
    if (runProgram(QStringLiteral("gdbus"), scripting + QStringList {"org.kde.kwin.Scripting.loadScript", script.fileName(), name})
            .isEmpty()) {
        return false;
    }
    return !runProgram(QStringLiteral("gdbus"), scripting + QStringList {"org.kde.kwin.Scripting.start"}).isEmpty();
}

bool focusedInSway(qint64 pid)
{
    QList<QJsonObject> nodes {QJsonDocument::fromJson(runProgram(QStringLiteral("swaymsg"), {"-t", "get_tree"})).object()};
    while (!nodes.isEmpty()) {
        const QJsonObject node = nodes.takeLast();
        if (node.value("focused").toBool()) {
            return node.value("pid").toInteger() == pid;
        }
        for (const char* children : {"nodes", "floating_nodes"}) {
            for (const QJsonValue& child : node.value(children).toArray()) {
                nodes.append(child.toObject());
            }
        }
    }
    return false;
}

} // namespace

NativeTextWindow::NativeTextWindow(const QString& text)
{
    m_process.setWorkingDirectory(TestHomeListener::home());
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(QProcess::nullDevice());
    // (--disable-server: a copy of its own, not a window of one a test before left running.)
    startTextEditor(m_process, text, GtkDisplay::wayland, {"--disable-server"});
}

NativeTextWindow::~NativeTextWindow()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

bool NativeTextWindow::waitUntilFocused(int timeoutMs)
{
    return m_process.waitForStarted(timeoutMs) && waitUntil([&] { return isActive(); }, timeoutMs);
}

bool NativeTextWindow::focus(int timeoutMs)
{
    // A window of ours that just showed may still take the keyboard after the first ask.
    return waitUntil([&] { return askCompositorToFocus() && waitUntil([&] { return isActive(); }, 1000); }, timeoutMs);
}

QString NativeTextWindow::text()
{
    const QByteArray line = readAccessible({"--text"}).split('\n').value(0);
    QByteArray text;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            ++i;
            text += line[i] == 'n' ? '\n' : line[i];
        } else {
            text += line[i];
        }
    }
    return QString::fromUtf8(text);
}

bool NativeTextWindow::isActive()
{
    // A headless sway has no keyboard until a virtual one types, so GTK never calls its window
    // active there: sway's own focus tells instead.
    if (testCompositor() == "sway") {
        return focusedInSway(m_process.processId());
    }
    // The window is the line at depth 1; its states are the last field.
    for (const QByteArray& line : readAccessible({}).split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 4 && fields[0] == "1" && fields[3].split(',').contains("active")) {
            return true;
        }
    }
    return false;
}

bool NativeTextWindow::askCompositorToFocus()
{
    const qint64 pid = m_process.processId();
    if (testCompositor() == "sway") {
        return !runProgram(QStringLiteral("swaymsg"), {QStringLiteral("[pid=%1] focus").arg(pid)}).isEmpty();
    }
    if (testCompositor() == "kwin") {
        return focusInKWin(pid);
    }
    return false;
}

} // namespace norvelle::test
