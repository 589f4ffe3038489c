/*
 * Builds repeatable tool configurations: the text depends on the tool index alone, so equal counts
 * give equal content, and a file is written only when its count is first asked for.
 */
#include "bench/config/ConfigFiles.h"

#include "platform/xml/NativeXml.h"
#include "support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <map>

namespace {

const char* const ShortCuts[] = {"Ctrl+Shift+F5", "", "Alt+N", "Ctrl+Alt+Num 7", "F12", "无"};

}  // namespace

namespace ConfigFiles {

std::string Text(int toolCount) {
    TNativeXml xml("OutToolsCfg");
    xml.Root()->WriteAttributeBool("ListViewStyleLarge", false);
    for (int i = 0; i < toolCount; ++i) {
        const std::string number = std::to_string(i);
        TXmlNode* tool = xml.Root()->NodeNew("OutTools");
        tool->WriteAttributeString("ToolName",
                                   "外壳工具 " + number + (i % 7 == 0 ? " & 助手" : ""));
        tool->WriteAttributeString("ToolPath",
                                   "/opt/开发工具/第" + number + "组/bin/程序" + number);
        // The shortcuts repeat every six tools: tool 8 takes entry 8 % 6 = 2, Alt+N.
        tool->WriteAttributeString("ShortCut", ShortCuts[i % std::size(ShortCuts)]);
    }
    return xml.WriteToString();
}

const std::string& Path(int toolCount) {
    static const TemporaryFolder folder;
    // Inserting moves no map node, so references returned for earlier counts stay valid.
    static std::map<int, std::string> paths;
    auto [found, added] = paths.try_emplace(toolCount);
    if (added) {
        found->second =
            (folder.Path() / ("OutToolsCfg" + std::to_string(toolCount) + ".cfg")).string();
        // The temporary stream closes when this statement ends, before the path is returned.
        std::ofstream(found->second, std::ios::binary) << Text(toolCount);
    }
    return found->second;
}

}  // namespace ConfigFiles
