#include "host/IdeHost.h"

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/winapi/CodePage.h"
#include "platform/winapi/Registry.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>

namespace {

QString TitleOf(IdeVersion version) {
    return QString::fromLatin1(IdeVersions::Of(version).Title) + QStringLiteral(" - Project1");
}

}  // namespace

TIdeHost::TIdeHost(const THostOptions& options)
    : FOptions(options), FWindow(std::make_unique<TMainWindow>(TitleOf(options.Version))) {
    Application->SetTitle(ToAnsi(FWindow->windowTitle()));
    FServices =
        IPtr<THostServices>(new THostServices(options.Version, FWindow->MainMenu(), FWindow.get()));
    FLoader = std::make_unique<TExpertLoader>(FServices->AsInterface());
    FWindow->SetKeymap(&FServices->Keymap());
}

TIdeHost::~TIdeHost() {
    Shutdown();
}

std::vector<std::string> TIdeHost::RegisteredExperts() const {
    std::vector<std::string> paths;
    TRegistry registry;
    if (registry.OpenKey(IdeVersions::Of(FOptions.Version).Release.ExpertsKey(), false)) {
        for (const std::string& name : registry.GetValueNames()) {
            // Only string values name experts.
            try {
                paths.push_back(registry.ReadString(name));
            } catch (const ERegistryException&) {
            }
        }
    }
    return paths;
}

void TIdeHost::Start() {
    BorlandIDEServices = FServices->AsInterface();
    ToolsAPI::SetWizardRegistrar([this](IOTAWizard* wizard) { AddWizard(wizard); });
    GuardedCall([this] {
        TRegistry registry;
        registry.OpenKey(IdeVersions::Of(FOptions.Version).Release.RegistryKey, true);
    });
    std::vector<std::string> experts;
    GuardedCall([&] { experts = RegisteredExperts(); });
    experts.insert(experts.end(), FOptions.Experts.begin(), FOptions.Experts.end());
    for (const std::string& path : experts) {
        FLoader->Load(path);
    }
}

void TIdeHost::AddWizard(IOTAWizard* wizard) {
    FWizards.emplace_back(wizard);
    auto* item = new TMenuItem();
    item->SetCaption(wizard->GetName());
    item->SetOnClick([wizard](TObject*) { wizard->Execute(); });
    FWindow->NewMenu()->Add(item);
}

void TIdeHost::Shutdown() {
    if (FShutDown) {
        return;
    }
    FShutDown = true;
    // Windows the experts opened without an owner outlive no unload.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != FWindow.get() && widget->isVisible()) {
            widget->close();
        }
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    while (FWindow->NewMenu()->Count() > 0) {
        delete FWindow->NewMenu()->Items(0);
    }
    FWizards.clear();
    FLoader->UnloadAll();
    ToolsAPI::SetWizardRegistrar(nullptr);
    if (BorlandIDEServices == FServices->AsInterface()) {
        BorlandIDEServices = nullptr;
    }
}

QString TIdeHost::MenuText() const {
    return Menus::TreeText(*FWindow->MainMenu()->Items());
}

bool TIdeHost::SaveScreenshot(const QString& fileName) {
    FWindow->show();
    QApplication::processEvents();
    // An expert's menu goes at the end of the bar.
    const TMenuItem& bar = *FWindow->MainMenu()->Items();
    QAction* last = bar.Count() > 0 ? bar.Items(bar.Count() - 1)->Action() : nullptr;
    QMenu* menu = last ? last->menu() : nullptr;
    QPixmap window = FWindow->grab();
    if (!menu) {
        return window.save(fileName, "PNG");
    }
    const QPoint menuAt = FWindow->menuBar()->actionGeometry(last).bottomLeft();
    menu->popup(FWindow->menuBar()->mapToGlobal(menuAt));
    QApplication::processEvents();
    const QPixmap popup = menu->grab();
    const QPoint offset = FWindow->mapFromGlobal(menu->pos());
    QPixmap shot(std::max(window.width(), offset.x() + popup.width()),
                 std::max(window.height(), offset.y() + popup.height()));
    shot.fill(Qt::white);
    QPainter painter(&shot);
    painter.drawPixmap(0, 0, window);
    painter.drawPixmap(offset, popup);
    painter.end();
    menu->hide();
    return shot.save(fileName, "PNG");
}
