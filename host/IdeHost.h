#pragma once
// The IDE host: its main window and services, the experts it loads from its
// registry key or the command line, and its object repository.

#include "host/ExpertLoader.h"
#include "host/HostServices.h"
#include "host/MainWindow.h"
#include "platform/ota/ToolsAPI.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

struct THostOptions {
    IdeVersion Version = IdeVersion::D2007;
    std::vector<std::string> Experts;  // ANSI paths from --expert
    // Opened in the editor at start, each in its tab, the last one on top; as
    // the file system names them. Without any, a scratch page is there.
    std::vector<QString> Files;
    bool PrintMenu = false;
    QString Screenshot;     // a PNG to write instead of waiting for the user
    std::string NewWizard;  // --new: the repository wizard to run at start
    bool PrintSource = false;
};

class TIdeHost {
public:
    explicit TIdeHost(const THostOptions& options);
    // Closes the experts' windows and unloads them before the window goes.
    ~TIdeHost();
    TIdeHost(const TIdeHost&) = delete;
    TIdeHost& operator=(const TIdeHost&) = delete;

    // Creates the version key as an installed IDE has it, loads every
    // expert named in its "Experts" key and on the command line, then opens
    // the files; one that cannot be read is reported and passed over.
    void Start();
    void Shutdown();

    TMainWindow& Window() { return *FWindow; }
    THostServices& Services() { return *FServices.get(); }
    TExpertLoader& Experts() { return *FLoader; }
    // The wizards registered with RegisterPackageWizard.
    std::vector<IPtr<IOTAWizard>> Wizards() const { return FLoader->Wizards(); }
    TModules& Modules() { return FServices->Modules(); }

    // File, New, Other...: the object repository; runs the wizard picked.
    void ShowRepository();
    // Runs the repository wizard with this ID string; false for none.
    bool RunWizard(const std::string& idString);

    // The main menu tree, one item a line, two spaces a level, UTF-8.
    QString MenuText() const;
    // The window with the last menu of the main menu opened, as a PNG file.
    bool SaveScreenshot(const QString& fileName);

private:
    std::vector<std::string> RegisteredExperts() const;

    THostOptions FOptions;
    std::unique_ptr<TMainWindow> FWindow;
    IPtr<THostServices> FServices;
    std::unique_ptr<TExpertLoader> FLoader;
    bool FShutDown = false;
};
