#pragma once
// A change the manager makes to the external tools, as a value: applied to
// the tools document first, then to whatever shows the tools.

#include "addin/outtools/ExternalTool.h"

class TXmlNode;

struct TToolChange {
    // Reload: another program changed the file, and the list was read anew.
    enum class TKind { Add, Modify, Delete, ViewStyle, Reload };

    TKind Kind = TKind::Add;
    // Modify, Delete: the tool's place in file order.
    int Index = -1;
    // Add: the new tool, appended last. Modify: its new name, hotkey,
    // parameters and folder.
    TExternalTool Tool;
    // ViewStyle: the manager lists large icons.
    bool LargeIcons = false;

    static TToolChange Add(TExternalTool tool);
    static TToolChange Modify(int index, TExternalTool tool);
    static TToolChange Delete(int index);
    static TToolChange ViewStyle(bool largeIcons);
    static TToolChange Reload();

    // Changes the root element of the tools document; raises when the index
    // names no tool.
    void ApplyTo(TXmlNode& root) const;
};
