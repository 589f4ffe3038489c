#pragma once
// A started host of each IDE version, in a registry of its own, with the
// message boxes and error displays recorded; and the tests' wizards
// registered with it. Its File menu's commands.

#include "host/IdeHost.h"
#include "platform/vcl/Menus.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempHive.h"
#include "tests/host/TestWizard.h"

#include <gtest/gtest.h>
#include <string>

class HostFixture : public testing::TestWithParam<TIdeVersionInfo> {
protected:
    HostFixture() : Host(Options(GetParam().Version)) { Host.Start(); }

    static THostOptions Options(IdeVersion version) {
        THostOptions options;
        options.Version = version;
        return options;
    }
    IdeVersion Version() const { return GetParam().Version; }
    THostServices& Services() { return Host.Services(); }

    // Registers a wizard as an expert does; the host holds the only reference.
    TestWizard::TWizard* Register(TestWizard::TWizardInfo info) {
        auto* wizard = new TestWizard::TWizard(Version(), std::move(info));
        RegisterPackageWizard(wizard->AsWizard());
        return wizard;
    }

    TempHive Hive;
    MessageBoxRecorder Recorder;
    TIdeHost Host;
};

// The File menu's command with this caption, as the menu shows it.
inline TMenuItem* FileCommand(TMainWindow& window, const std::string& caption) {
    TMenuItem* file = window.MainMenu()->Items()->Items(0);
    for (int index = 0; index < file->Count(); ++index) {
        if (file->Items(index)->Caption() == caption) {
            return file->Items(index);
        }
    }
    ADD_FAILURE() << "no File command " << caption;
    return nullptr;
}

// Names the instances of a suite after the versions.
#define LS_FOR_BOTH_IDES(suite)                               \
    INSTANTIATE_TEST_SUITE_P(                                 \
        BothIdes, suite, testing::ValuesIn(IdeVersions::All), \
        [](const auto& info) { return std::string(info.param.Release.Name); })
