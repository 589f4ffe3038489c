#pragma once
// The external tools and the manager's view style, kept in the tools file.
// Every change is saved first; only a saved change reaches the list and the
// listeners, so after a failed save everything still says what the file says.
// Writers of the file take turns: a change made while another program (the
// other IDE's host) changed the file is applied to what that program wrote.

#include "addin/outtools/ExternalTool.h"
#include "addin/outtools/ToolChange.h"
#include "platform/rtl/FileStamp.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TNativeXml;

class TToolsConfig {
public:
    using TListener = std::function<void(const TToolChange&)>;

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
    // The tools' hotkeys in file order, 0 for none; read from their texts
    // once, whenever the list changes.
    const std::vector<TShortCut>& Keys() const { return FKeys; }
    bool LargeIcons() const { return FLargeIcons; }
    // The document as it would be saved.
    std::string Text() const;

    // Reads the file again when another program changed it since it was
    // read, and the listeners hear Reload; false when it had not changed.
    // Raises when the file does not load, and nothing changes.
    bool Refresh();

    // Saves the document with the change and then follows it; a view style
    // that is already the stored one saves nothing. When another program
    // changed the file since it was read, the list is refreshed first and the
    // change goes to its tool, found by its whole value, in the file as it
    // is: deleting a tool that is gone or changed saves nothing, modifying
    // one raises, and adding a command another program added meanwhile saves
    // nothing. Raises when the save fails, or the lock other writers take
    // cannot be taken in a folder that is there, and nothing changes.
    void Apply(const TToolChange& change);

    // Each listener hears each saved change once the list follows it; the
    // token unsubscribes it.
    int Subscribe(TListener listener);
    void Unsubscribe(int token);

private:
    void ReadFile();
    // The change for its tool, as `before` had it, in the list another
    // writer left; none when nothing is left to change.
    std::optional<TToolChange> Merge(const std::vector<TExternalTool>& before,
                                     const TToolChange& change) const;
    void Follow(const TToolChange& change);
    void Tell(const TToolChange& change) const;

    std::string FFileName;
    std::unique_ptr<TNativeXml> FXml;
    std::vector<TExternalTool> FTools;
    std::vector<TShortCut> FKeys;
    bool FLargeIcons = false;
    // The version of the file the list says.
    FileStamp FStamp;
    std::map<int, TListener> FListeners;
    int FNextToken = 0;
};
