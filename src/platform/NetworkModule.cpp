#include "platform/NetworkModule.h"

#include "platform/SystemLog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace norvelle {

NetworkModule* NetworkModule::load(const QString& path, QString* error)
{
    // Never unloaded: what it made may live until the program ends.
    QLibrary library(path);
    if (!library.load()) {
        *error = library.errorString();
        return nullptr;
    }
    using Entry = NetworkModule* (*)();
    const auto entry = reinterpret_cast<Entry>(library.resolve(entryPoint));
    if (!entry) {
        *error = library.errorString();
        return nullptr;
    }
    return entry();
}

NetworkModule* NetworkModule::shared()
{
    static NetworkModule* const module = [] {
        // Only from the program's own install, found from the program's real location: its
        // private library folder once installed, beside it in the build folder. Never through a
        // library search path, the working folder or the environment, any of which may name a
        // folder someone else can put a file in.
        const QString programDir = QCoreApplication::applicationDirPath();
        const QString fileName = QStringLiteral(NORVELLE_NETWORK_MODULE_FILE);
        const QString installed = programDir + QStringLiteral("/" NORVELLE_NETWORK_MODULE_DIR "/") + fileName;
        QString error;
        NetworkModule* loaded = load(QFileInfo::exists(installed) ? installed : programDir + '/' + fileName, &error);
        if (!loaded) {
            SystemLog("network").error("Cannot load the network module: " + error);
        }
        return loaded;
    }();
    return module;
}

} // namespace norvelle
