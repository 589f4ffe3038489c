/*
 * Wraps each kind of change as a variant value and replays it on the tools document's root.
 * ApplyTo must find a lambda for every kind, so a new kind without one does not compile.
 */
#include "addin/outtools/ToolChange.h"

#include "platform/rtl/SysUtils.h"
#include "platform/xml/NativeXml.h"

#include <utility>

TToolChange TToolChange::Add(TExternalTool tool) {
    return ToolChange::TAdd{std::move(tool)};
}

TToolChange TToolChange::Modify(int index, TExternalTool tool) {
    return ToolChange::TModify{index, std::move(tool)};
}

TToolChange TToolChange::Delete(int index) {
    return ToolChange::TDelete{index};
}

TToolChange TToolChange::ViewStyle(bool largeIcons) {
    return ToolChange::TViewStyle{largeIcons};
}

TToolChange TToolChange::Reload() {
    return ToolChange::TReload{};
}

namespace {

// The index counts the root's child nodes from 0: with three of them, 0 to 2 pass, while -1 and 3
// raise before anything is written.
TXmlNode& ToolAt(TXmlNode& root, int index) {
    if (index < 0 || index >= root.NodeCount()) {
        throw Exception(SysUtils::Format("No external tool at index %d", index));
    }
    return *root.Nodes(index);
}

}  // namespace

void TToolChange::ApplyTo(TXmlNode& root) const {
    Visit([&root](const ToolChange::TAdd& add) { add.Tool.WriteInto(*root.NodeNew("OutTools")); },
          [&root](const ToolChange::TModify& modify) {
              modify.Tool.WriteChangesInto(ToolAt(root, modify.Index));
          },
          [&root](const ToolChange::TDelete& removal) { ToolAt(root, removal.Index).Delete(); },
          [&root](const ToolChange::TViewStyle& style) {
              root.WriteAttributeBool("ListViewStyleLarge", style.LargeIcons);
          },
          [](const ToolChange::TReload&) {});
}
