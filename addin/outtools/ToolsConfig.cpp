#include "addin/outtools/ToolsConfig.h"

#include "platform/winapi/CodePage.h"
#include "platform/xml/NativeXml.h"

#include <filesystem>
#include <utility>

namespace {

constexpr const char* kRootName = "OutToolsCfg";
constexpr const char* kLargeIcons = "ListViewStyleLarge";

}  // namespace

TToolsConfig::TToolsConfig(std::string fileName)
    : FFileName(std::move(fileName)), FXml(std::make_unique<TNativeXml>(kRootName)) {}

TToolsConfig::~TToolsConfig() = default;

void TToolsConfig::Load() {
    FXml = std::make_unique<TNativeXml>(kRootName);
    FTools.clear();
    FLargeIcons = false;
    if (!std::filesystem::exists(CodePage::AnsiToUtf8(FFileName))) {
        // So the first save writes the style.
        FXml->Root()->WriteAttributeBool(kLargeIcons, false);
        return;
    }
    FXml->LoadFromFile(FFileName);
    const TXmlNode& root = *FXml->Root();
    FLargeIcons = root.ReadAttributeBool(kLargeIcons, false);
    FTools.reserve(root.NodeCount());
    for (int i = 0; i < root.NodeCount(); ++i) {
        FTools.push_back(TExternalTool::ReadFrom(*root.Nodes(i)));
    }
}

std::string TToolsConfig::Text() const {
    return FXml->WriteToString();
}

void TToolsConfig::Apply(const TToolChange& change) {
    if (change.Kind == TToolChange::TKind::ViewStyle && change.LargeIcons == FLargeIcons) {
        return;
    }
    const std::string saved = FXml->WriteToString();
    try {
        change.ApplyTo(*FXml->Root());
        FXml->SaveToFile(FFileName);
    } catch (...) {
        FXml->ReadFromString(saved);
        throw;
    }
    Follow(change);
    if (OnChanged) {
        OnChanged(change);
    }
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
    }
}
