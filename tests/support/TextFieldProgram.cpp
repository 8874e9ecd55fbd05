#include "support/TextFieldProgram.h"

#include "platform/VirtualKeyboard.h"
#include "platform/WaylandConnection.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSaveFile>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <memory>
#include <wayland-client-protocol.h>

namespace norvelle::test {

namespace {

const char* const textFileVariable = "NORVELLE_TEXT_FIELD_FILE";
const char* const platformVariable = "NORVELLE_TEXT_FIELD_PLATFORM";
constexpr int lifetimeMs = 120000;

void writeFile(const QString& path, const QByteArray& content)
{
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(content);
        out.commit();
    }
}

QString keyboardFile(const QString& textFile)
{
    return textFile + ".keyboard";
}

QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Runs before any test when this executable was started as the text field.
[[maybe_unused]] const bool runsAsTextField = [] {
    const QString file = qEnvironmentVariable(textFileVariable);
    if (file.isEmpty()) {
        return false;
    }
    static int argc = 1;
    static char name[] = "text-field";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", qgetenv(platformVariable));
    QApplication app(argc, argv);
    QLineEdit field;
    field.setWindowTitle("Text field");
    field.resize(400, 40);
    QObject::connect(&field, &QLineEdit::textChanged, [file](const QString& text) { writeFile(file, text.toUtf8()); });
    QObject::connect(&app, &QGuiApplication::focusWindowChanged,
        [file](QWindow* window) { writeFile(keyboardFile(file), window ? "1" : "0"); });
    field.show();
    QTimer::singleShot(lifetimeMs, &app, &QApplication::quit);
    std::exit(app.exec());
}();

} // namespace

void giveTheSeatAKeyboard()
{
    WaylandConnection* connection = WaylandConnection::session();
    if (!connection || (connection->seatCapabilities() & WL_SEAT_CAPABILITY_KEYBOARD)) {
        return;
    }
    static std::unique_ptr<VirtualKeyboard> keyboard = VirtualKeyboard::offeredBy(connection);
    if (keyboard) {
        keyboard->sendPasteChord([](bool) {});
        waitUntil([connection] { return connection->seatCapabilities() & WL_SEAT_CAPABILITY_KEYBOARD; });
    }
}

TextFieldProgram::TextFieldProgram(const QString& folder, Display display)
    : m_textFile(folder + (display == Display::wayland ? "/wayland-text-field.txt" : "/xwayland-text-field.txt"))
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(textFileVariable, m_textFile);
    environment.insert(platformVariable, display == Display::wayland ? "wayland" : "xcb");
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.start(QCoreApplication::applicationFilePath(), {});
}

TextFieldProgram::~TextFieldProgram()
{
    m_process.kill();
    m_process.waitForFinished(5000);
}

bool TextFieldProgram::hasKeyboard() const
{
    return readFile(keyboardFile(m_textFile)) == "1";
}

QString TextFieldProgram::text() const
{
    return readFile(m_textFile);
}

} // namespace norvelle::test
