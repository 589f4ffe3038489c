#include "addin/outtools/ToolChange.h"

#include "platform/rtl/SysUtils.h"
#include "platform/xml/NativeXml.h"

#include <utility>

TToolChange TToolChange::Add(TExternalTool tool) {
    return {TKind::Add, -1, std::move(tool), false};
}

TToolChange TToolChange::Modify(int index, TExternalTool tool) {
    return {TKind::Modify, index, std::move(tool), false};
}

TToolChange TToolChange::Delete(int index) {
    return {TKind::Delete, index, {}, false};
}

TToolChange TToolChange::ViewStyle(bool largeIcons) {
    return {TKind::ViewStyle, -1, {}, largeIcons};
}

TToolChange TToolChange::Reload() {
    return {TKind::Reload, -1, {}, false};
}

namespace {

TXmlNode& ToolAt(TXmlNode& root, int index) {
    if (index < 0 || index >= root.NodeCount()) {
        throw Exception(SysUtils::Format("No external tool at index %d", index));
    }
    return *root.Nodes(index);
}

}  // namespace

void TToolChange::ApplyTo(TXmlNode& root) const {
    switch (Kind) {
        case TKind::Add:
            Tool.WriteInto(*root.NodeNew("OutTools"));
            break;
        case TKind::Modify:
            Tool.WriteChangesInto(ToolAt(root, Index));
            break;
        case TKind::Delete:
            ToolAt(root, Index).Delete();
            break;
        case TKind::ViewStyle:
            root.WriteAttributeBool("ListViewStyleLarge", LargeIcons);
            break;
        case TKind::Reload:
            break;
    }
}
