#pragma once
// The external tools and the manager's view style, kept in the tools file.
// Every change is saved first; only a saved change reaches the list and the
// listener, so after a failed save everything still says what the file says.

#include "addin/outtools/ExternalTool.h"
#include "addin/outtools/ToolChange.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TNativeXml;

class TToolsConfig {
public:
    explicit TToolsConfig(std::string fileName);
    ~TToolsConfig();
    TToolsConfig(const TToolsConfig&) = delete;
    TToolsConfig& operator=(const TToolsConfig&) = delete;

    const std::string& FileName() const { return FFileName; }

    // Reads the file. A missing file is an empty configuration in the detail
    // view, and nothing is written. A file that does not load raises, and the
    // configuration is then empty.
    void Load();

    // In file order.
    const std::vector<TExternalTool>& Tools() const { return FTools; }
    bool LargeIcons() const { return FLargeIcons; }
    // The document as it would be saved.
    std::string Text() const;

    // Saves the document with the change and then follows it; a view style
    // that is already the stored one saves nothing. Raises when the save
    // fails, and nothing changes.
    void Apply(const TToolChange& change);

    // Told of each change once it is saved and the list follows it.
    std::function<void(const TToolChange&)> OnChanged;

private:
    void Follow(const TToolChange& change);

    std::string FFileName;
    std::unique_ptr<TNativeXml> FXml;
    std::vector<TExternalTool> FTools;
    bool FLargeIcons = false;
};
