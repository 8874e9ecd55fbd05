#include "workspace/MainAppWindowController.h"

#include "platform/LoginItem.h"
#include "platform/WindowPlacement.h"
#include "store/PersistenceController.h"
#include "workspace/WorkspaceFoldersStore.h"
#include "workspace/WorkspaceView.h"

#include <QVBoxLayout>

namespace norvelle {

namespace {

std::unique_ptr<QWidget> makeCentredWindow()
{
    auto window = WindowController::makeWindow("Norvelle", {1100, 680}, {680, 420});
    if (const QRect area = WindowPlacement::currentWorkArea(); !area.isEmpty()) {
        WindowPlacement::fitCentred(*window, area);
    }
    return window;
}

} // namespace

MainAppWindowController::MainAppWindowController(AppDelegating* app, QObject* parent)
    : WindowController(makeCentredWindow(), parent)
    , m_view(new WorkspaceView(
          PersistenceController::shared().viewContext(), WorkspaceFoldersStore::shared(),
          [] { return LoginItem::status() == LoginItem::Status::enabled; },
          [] { return LoginItem::registerItem(); }, app, window()))
{
    auto* layout = new QVBoxLayout(window());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

} // namespace norvelle
