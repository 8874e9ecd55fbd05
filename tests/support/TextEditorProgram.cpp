#include "support/TextEditorProgram.h"

#include "support/TestHome.h"

#include <QFile>

namespace norvelle::test {

QString startTextEditor(QProcess& process, const QString& text, GtkDisplay display, const QStringList& options)
{
    QFile file(TestHomeListener::home() + "/edited.txt");
    if (file.open(QIODevice::WriteOnly)) {
        file.write(text.toUtf8());
    }
    file.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", TestHomeListener::home());
    environment.insert("GSETTINGS_BACKEND", "memory");
    environment.insert("GDK_BACKEND", display == GtkDisplay::wayland ? "wayland" : "x11");
    process.setProcessEnvironment(environment);
    process.start("mousepad", options + QStringList {file.fileName()});
    return file.fileName();
}

} // namespace norvelle::test
