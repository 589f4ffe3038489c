#include "addin/outtools/ToolsConfig.h"

#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/WriterLock.h"
#include "platform/winapi/CodePage.h"
#include "platform/xml/NativeXml.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <utility>

namespace {

constexpr const char* kRootName = "OutToolsCfg";
constexpr const char* kLargeIcons = "ListViewStyleLarge";

// Where the tool at `index` of the list as it was stands in `now`: the same
// place when the tool there is still that value, else the first place with
// it; none when another writer removed or changed it.
std::optional<int> PlaceNow(const std::vector<TExternalTool>& before, int index,
                            const std::vector<TExternalTool>& now) {
    if (index < 0 || index >= static_cast<int>(before.size())) {
        return index;
    }
    const TExternalTool& tool = before[index];
    if (index < static_cast<int>(now.size()) && now[index] == tool) {
        return index;
    }
    const auto found = std::find(now.begin(), now.end(), tool);
    if (found == now.end()) {
        return std::nullopt;
    }
    return static_cast<int>(found - now.begin());
}

std::vector<TShortCut> KeysOf(const std::vector<TExternalTool>& tools) {
    std::vector<TShortCut> keys;
    keys.reserve(tools.size());
    for (const TExternalTool& tool : tools) {
        keys.push_back(tool.Key());
    }
    return keys;
}

std::ptrdiff_t CountSameCommand(const std::vector<TExternalTool>& tools,
                                const TExternalTool& tool) {
    return std::count_if(tools.begin(), tools.end(),
                         [&tool](const TExternalTool& other) { return other.SameCommand(tool); });
}

}  // namespace

TToolsConfig::TToolsConfig(std::string fileName)
    : FFileName(std::move(fileName)), FXml(std::make_unique<TNativeXml>(kRootName)) {}

TToolsConfig::~TToolsConfig() = default;

void TToolsConfig::Load() {
    FXml = std::make_unique<TNativeXml>(kRootName);
    FTools.clear();
    FKeys.clear();
    FLargeIcons = false;
    ReadFile();
}

void TToolsConfig::ReadFile() {
    // Taken before reading: a version written meanwhile is read again later.
    const FileStamp stamp = FileStamp::Of(CodePage::AnsiToUtf8(FFileName));
    auto xml = std::make_unique<TNativeXml>(kRootName);
    if (!stamp.Exists) {
        // So the first save writes the style.
        xml->Root()->WriteAttributeBool(kLargeIcons, false);
    } else {
        xml->LoadFromFile(FFileName);
    }
    const TXmlNode& root = *xml->Root();
    std::vector<TExternalTool> tools;
    tools.reserve(root.NodeCount());
    for (int i = 0; i < root.NodeCount(); ++i) {
        tools.push_back(TExternalTool::ReadFrom(*root.Nodes(i)));
    }
    FXml = std::move(xml);
    FTools = std::move(tools);
    FKeys = KeysOf(FTools);
    FLargeIcons = FXml->Root()->ReadAttributeBool(kLargeIcons, false);
    FStamp = stamp;
}

std::string TToolsConfig::Text() const {
    return FXml->WriteToString();
}

void TToolsConfig::Apply(const TToolChange& requested) {
    const std::string path = CodePage::AnsiToUtf8(FFileName);
    std::optional<WriterLock> lock;
    try {
        lock.emplace(path);
    } catch (const EAtomicFileError& error) {
        // In a folder that is not there the save below says so in its own
        // words. In one the user may not write, no lock file can be made by
        // anyone but its owner, and the file, where the user may write it, is
        // written in place; anything else would save unguarded.
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        const bool unwritableFolder = error.FailedStep() == AtomicFile::Step::Create &&
                                      (error.Error() == EACCES || error.Error() == EROFS);
        std::error_code missing;
        if (!unwritableFolder &&
            std::filesystem::is_directory(folder.empty() ? "." : folder, missing)) {
            throw EFCreateError(SysUtils::Format("Cannot lock the file \"%s\" to save it. %s",
                                                 FFileName.c_str(), error.Reason().c_str()));
        }
    }
    const std::vector<TExternalTool> before = FTools;
    std::optional<TToolChange> merged = requested;
    if (Refresh()) {
        merged = Merge(before, requested);
    }
    if (!merged || *merged == TToolChange::ViewStyle(FLargeIcons)) {
        return;
    }
    const TToolChange& change = *merged;
    try {
        change.ApplyTo(*FXml->Root());
        FXml->SaveToFile(FFileName);
    } catch (...) {
        // Under the lock the file is still the version the list says; the
        // save's error is the one to report.
        try {
            ReadFile();
        } catch (...) {
        }
        throw;
    }
    FStamp = FileStamp::Of(path);
    Follow(change);
    Tell(change);
}

bool TToolsConfig::Refresh() {
    if (FileStamp::Of(CodePage::AnsiToUtf8(FFileName)) == FStamp) {
        return false;
    }
    ReadFile();
    Tell(TToolChange::Reload());
    return true;
}

std::optional<TToolChange> TToolsConfig::Merge(const std::vector<TExternalTool>& before,
                                               const TToolChange& change) const {
    using TMerged = std::optional<TToolChange>;
    return change.Visit(
        [&](const ToolChange::TAdd& add) -> TMerged {
            // Two hosts that add the same command at once leave it there once.
            if (CountSameCommand(FTools, add.Tool) > CountSameCommand(before, add.Tool)) {
                return std::nullopt;
            }
            return change;
        },
        [&](const ToolChange::TModify& modify) -> TMerged {
            const std::optional<int> place = PlaceNow(before, modify.Index, FTools);
            if (!place) {
                throw Exception(SysUtils::Format("The tool \"%s\" is no longer in \"%s\"",
                                                 before[modify.Index].Name.c_str(),
                                                 FFileName.c_str()));
            }
            return TToolChange::Modify(*place, modify.Tool);
        },
        [&](const ToolChange::TDelete& removal) -> TMerged {
            const std::optional<int> place = PlaceNow(before, removal.Index, FTools);
            if (!place) {
                return std::nullopt;
            }
            return TToolChange::Delete(*place);
        },
        [&](const auto&) -> TMerged { return change; });
}

void TToolsConfig::Follow(const TToolChange& change) {
    const TXmlNode& root = *FXml->Root();
    change.Visit(
        [&](const ToolChange::TAdd&) {
            FTools.push_back(TExternalTool::ReadFrom(*root.Nodes(root.NodeCount() - 1)));
        },
        [&](const ToolChange::TModify& modify) {
            FTools[modify.Index] = TExternalTool::ReadFrom(*root.Nodes(modify.Index));
        },
        [&](const ToolChange::TDelete& removal) { FTools.erase(FTools.begin() + removal.Index); },
        [&](const ToolChange::TViewStyle& style) { FLargeIcons = style.LargeIcons; },
        [](const ToolChange::TReload&) {});
    FKeys = KeysOf(FTools);
}

int TToolsConfig::Subscribe(TListener listener) {
    FListeners.emplace(FNextToken, std::move(listener));
    return FNextToken++;
}

void TToolsConfig::Unsubscribe(int token) {
    FListeners.erase(token);
}

// A copy: a listener may unsubscribe while it is told.
void TToolsConfig::Tell(const TToolChange& change) const {
    const auto listeners = FListeners;
    for (const auto& [token, listener] : listeners) {
        listener(change);
    }
}
