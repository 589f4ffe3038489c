#include "addin/outtools/ToolsConfig.h"

#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/WriterLock.h"
#include "platform/winapi/CodePage.h"
#include "platform/xml/NativeXml.h"

#include <algorithm>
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
    FLargeIcons = FXml->Root()->ReadAttributeBool(kLargeIcons, false);
    FStamp = stamp;
}

std::string TToolsConfig::Text() const {
    return FXml->WriteToString();
}

void TToolsConfig::Apply(const TToolChange& requested) {
    const std::string path = CodePage::AnsiToUtf8(FFileName);
    // Without a lock file the folder is not writable, and the save below
    // says so in its own words.
    std::optional<WriterLock> lock;
    try {
        lock.emplace(path);
    } catch (const EAtomicFileError&) {
    }
    const std::vector<TExternalTool> before = FTools;
    TToolChange change = requested;
    if (Refresh() && !Merge(before, change)) {
        return;
    }
    if (change.Kind == TToolChange::TKind::ViewStyle && change.LargeIcons == FLargeIcons) {
        return;
    }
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

bool TToolsConfig::Merge(const std::vector<TExternalTool>& before, TToolChange& change) const {
    if (change.Kind == TToolChange::TKind::Add) {
        // Two hosts that add the same command at once leave it there once.
        return CountSameCommand(FTools, change.Tool) <= CountSameCommand(before, change.Tool);
    }
    if (change.Kind != TToolChange::TKind::Modify && change.Kind != TToolChange::TKind::Delete) {
        return true;
    }
    const std::optional<int> place = PlaceNow(before, change.Index, FTools);
    if (place) {
        change.Index = *place;
        return true;
    }
    if (change.Kind == TToolChange::TKind::Delete) {
        return false;
    }
    throw Exception(SysUtils::Format("The tool \"%s\" is no longer in \"%s\"",
                                     before[change.Index].Name.c_str(), FFileName.c_str()));
}

void TToolsConfig::Follow(const TToolChange& change) {
    const TXmlNode& root = *FXml->Root();
    switch (change.Kind) {
        case TToolChange::TKind::Add:
            FTools.push_back(TExternalTool::ReadFrom(*root.Nodes(root.NodeCount() - 1)));
            break;
        case TToolChange::TKind::Modify:
            FTools[change.Index] = TExternalTool::ReadFrom(*root.Nodes(change.Index));
            break;
        case TToolChange::TKind::Delete:
            FTools.erase(FTools.begin() + change.Index);
            break;
        case TToolChange::TKind::ViewStyle:
            FLargeIcons = change.LargeIcons;
            break;
        case TToolChange::TKind::Reload:
            break;
    }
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
