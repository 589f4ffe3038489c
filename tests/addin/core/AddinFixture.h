#pragma once
// The add-in's world in one process: the host's real services and main
// window of the version the add-in was built for, a temporary registry, and
// a tools file in a folder of the test's own.

#include "addin/core/LsToolsMenu.h"
#include "addin/ide/BuildProfile.h"
#include "addin/outtools/ToolsConfig.h"
#include "host/HostServices.h"
#include "host/MainWindow.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/xml/NativeXml.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempHive.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <filesystem>

class AddinFixture : public testing::Test {
protected:
    void SetUp() override {
        BorlandIDEServices = Services->AsInterface();
        Window.SetKeymap(&Services->Keymap());
    }
    void TearDown() override {
        delete ToolMenu;
        ToolMenu = nullptr;
        BorlandIDEServices = nullptr;
    }

    void WriteConfig(const std::string& text) const { TemporaryFolder::Put(ConfigFile, text); }
    std::string ReadConfig() const { return TemporaryFolder::Contents(ConfigFile); }
    bool ConfigExists() const { return std::filesystem::exists(ConfigFile); }

    // A configuration in the form the add-in writes, with these tool elements.
    static std::string Config(const std::string& tools) {
        return "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
               "<OutToolsCfg ListViewStyleLarge=\"False\">" +
               tools + "</OutToolsCfg>\n";
    }

    // Loads the add-in as the library load and the entry point do.
    bool Start() {
        LsToolsMenu::Initialize();
        return LsToolsMenu::InitWizard(Services->AsInterface(), ConfigFile);
    }

    // The add-in's menu as Qt shows it: captions, and shortcuts after a tab.
    QStringList AddinMenuLines() const {
        const TMenuItem& bar = *Window.MainMenu()->Items();
        if (bar.Count() == 0 || bar.Items(bar.Count() - 1)->Caption() != "青岚工具") {
            return {};
        }
        return Menus::TreeText(*bar.Items(bar.Count() - 1))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    static QStringList Lines(std::initializer_list<const char*> ansi) {
        QStringList lines;
        for (const char* line : ansi) {
            lines << FromAnsi(line);
        }
        return lines;
    }

    // The fixed menu of this build without external tools.
    static QStringList FixedMenu() {
        if constexpr (BuildProfile::kHasActiveXWizard) {
            return Lines({"加密工具", "-", "外壳工具设置", "D2007 ActiveX Control向导",
                          "Google翻译工具", "翻译选中文本\tShift+Ctrl+T", "-", "关于"});
        }
        return Lines({"加密工具", "-", "外壳工具设置", "Google翻译工具",
                      "翻译选中文本\tShift+Ctrl+T", "-", "关于"});
    }

    TemporaryFolder Folder;
    const std::string ConfigFile = Folder.File("OutToolsCfg.cfg");
    TempHive Hive;
    MessageBoxRecorder Recorder;
    TMainWindow Window{QStringLiteral("Host")};
    IPtr<THostServices> Services{new THostServices(BuildProfile::kIdeVersion, &Window)};
};
