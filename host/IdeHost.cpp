/*
 * Sets up, runs and takes down one session of the host. The window is made first, then the
 * services that work on it, then the loader that is given those services. Start publishes the
 * services and the wizard registrar before it loads an expert; Shutdown closes the experts'
 * windows and unloads the experts before it withdraws both. In between, registered wizards are run
 * from the repository dialog or by their ID string.
 */
#include "host/IdeHost.h"

#include "host/RepositoryDialog.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/winapi/AnsiQString.h"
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

// The window gets a scratch page only when no files are given. The keymap lives inside the
// services object, so the window can be handed it only once that exists.
TIdeHost::TIdeHost(const THostOptions& options)
    : FOptions(options),
      FWindow(std::make_unique<TMainWindow>(TitleOf(options.Version), options.Files.empty())) {
    Application->SetTitle(ToAnsi(FWindow->windowTitle()));
    FServices = IPtr<THostServices>(new THostServices(options.Version, FWindow.get()));
    FLoader = std::make_unique<TExpertLoader>(FServices->AsInterface());
    FWindow->SetKeymap(&FServices->Keymap());
    auto* other = new TMenuItem();
    other->SetCaption("&Other...");
    other->SetOnClick([this](TObject*) { ShowRepository(); });
    FWindow->NewMenu()->Add(other);
}

TIdeHost::~TIdeHost() {
    Shutdown();
}

// The key is opened without being created, so a missing one gives an empty list. A value with
// empty data is reported, and the values after it are still read.
std::vector<std::string> TIdeHost::RegisteredExperts() const {
    std::vector<std::string> paths;
    TRegistry registry;
    if (!registry.OpenKey(IdeVersions::Of(FOptions.Version).Release.ExpertsKey(), false)) {
        return paths;
    }
    // Only string values name experts.
    for (const TRegistryString& value : registry.GetStringValues()) {
        if (value.Data.empty()) {
            Application->ShowException(Exception("The Experts value '" + value.Name +
                                                 "' names no library; it is passed over."));
        } else {
            paths.push_back(value.Data);
        }
    }
    return paths;
}

// An expert may ask for the services or register a wizard while it loads, so both are in place
// first. Experts from the registry load before those of the command line. Each file has its own
// guard: when the second cannot be read, the third is still opened.
void TIdeHost::Start() {
    BorlandIDEServices = FServices->AsInterface();
    ToolsAPI::SetWizardRegistrar([this](IOTAWizard* wizard) { FLoader->AddWizard(wizard); });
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
    for (const QString& file : FOptions.Files) {
        GuardedCall([&] { FWindow->OpenFile(file); });
    }
}

void TIdeHost::ShowRepository() {
    TRepositoryDialog dialog(Repository::Items(Wizards(), FOptions.Version), FWindow.get());
    if (Forms::ShowModal(dialog) != QDialog::Accepted || !dialog.Selected()) {
        return;
    }
    // The dialog is gone from the screen before the wizard shows its own.
    const IPtr<IOTARepositoryWizard> wizard = dialog.Selected()->Wizard;
    wizard->Execute();
}

// True means the wizard was found, not that it succeeded, since an error from Execute stops at
// GuardedCall. If two items share the ID string, the first one runs.
bool TIdeHost::RunWizard(const std::string& idString) {
    for (const TRepositoryItem& item : Repository::Items(Wizards(), FOptions.Version)) {
        if (item.IDString == idString) {
            GuardedCall([&] { item.Wizard->Execute(); });
            return true;
        }
    }
    return false;
}

void TIdeHost::Shutdown() {
    // The destructor calls Shutdown too, so after an explicit call the second one has to return at
    // once.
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
    // Closing a window may only schedule its deletion. Carrying that out here runs the destructors
    // of the experts' windows while their libraries are still loaded.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FLoader->UnloadAll();
    ToolsAPI::SetWizardRegistrar(nullptr);
    // Cleared only while it still points to this host's services; a pointer someone else has put
    // there stays.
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
    // The picture grows to hold both: a 900 by 600 window with a 200 by 150 menu at (800, 40)
    // gives 1000 by 600. White fills what neither covers.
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
