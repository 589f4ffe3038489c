#pragma once
// A change the manager makes to the external tools, as a value: applied to
// the tools document first, then to whatever shows the tools.

#include "addin/outtools/ExternalTool.h"

#include <variant>

class TXmlNode;

namespace ToolChange {

// The new tool, appended last.
struct TAdd {
    TExternalTool Tool;
    bool operator==(const TAdd&) const = default;
};

// The tool at that place in file order takes this one's name, hotkey,
// parameters and folder.
struct TModify {
    int Index;
    TExternalTool Tool;
    bool operator==(const TModify&) const = default;
};

// The tool at that place in file order goes.
struct TDelete {
    int Index;
    bool operator==(const TDelete&) const = default;
};

// The manager lists large icons, or the detail table.
struct TViewStyle {
    bool LargeIcons;
    bool operator==(const TViewStyle&) const = default;
};

// Another program changed the file, and the list was read anew.
struct TReload {
    bool operator==(const TReload&) const = default;
};

}  // namespace ToolChange

// Lambdas, one for each kind, as one visitor.
template <class... Lambdas>
struct Overloaded : Lambdas... {
    using Lambdas::operator()...;
};

struct TToolChange : std::variant<ToolChange::TAdd, ToolChange::TModify, ToolChange::TDelete,
                                  ToolChange::TViewStyle, ToolChange::TReload> {
    using variant::variant;

    static TToolChange Add(TExternalTool tool);
    static TToolChange Modify(int index, TExternalTool tool);
    static TToolChange Delete(int index);
    static TToolChange ViewStyle(bool largeIcons);
    static TToolChange Reload();

    // Calls the lambda that takes this change's kind.
    template <class... Lambdas>
    decltype(auto) Visit(Lambdas... lambdas) const {
        return std::visit(Overloaded<Lambdas...>{lambdas...}, static_cast<const variant&>(*this));
    }

    // Changes the root element of the tools document; raises when the index
    // names no tool.
    void ApplyTo(TXmlNode& root) const;

    bool operator==(const TToolChange&) const = default;
};
