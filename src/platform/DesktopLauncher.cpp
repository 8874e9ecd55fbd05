#include "platform/DesktopLauncher.h"

#include "platform/SharedServices.h"

#include <QDesktopServices>
#include <QProcess>

namespace norvelle {

namespace {

class SystemDesktopLauncher final : public DesktopLauncher {
public:
    bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }
};

} // namespace

DesktopLauncher& DesktopLauncher::system()
{
    return SharedServices::get<DesktopLauncher>([]() -> std::unique_ptr<DesktopLauncher> { return std::make_unique<SystemDesktopLauncher>(); });
}

} // namespace norvelle
