// Tools files saved by writers that die in the middle of a save: killed, or
// stopped by a full disk.

#include <gtest/gtest.h>

#include <string>

#include "platform/xml/NativeXml.h"
#include "support/KilledWriters.h"
#include "support/TemporaryFolder.h"

namespace {

constexpr int Tools = 200;

// Version `version` of a tools file: every tool carries it, so a file mixed
// from two versions shows.
void WriteTools(TNativeXml& xml, int version) {
    // Alternates with the version: 4 writes "True", 7 writes "False". Neighbouring versions thus
    // differ in the root as well as in the tools.
    xml.Root()->WriteAttributeBool("ListViewStyleLarge", version % 2 == 0);
    for (int index = 0; index < Tools; ++index) {
        TXmlNode* tool = xml.Root()->NodeNew("OutTools");
        tool->WriteAttributeString("ToolName", "记事本 " + std::to_string(index));
        tool->WriteAttributeString("ToolPath", "/usr/bin/记事本/" + std::to_string(version));
        tool->WriteAttributeString("ShortCut", "Ctrl+Shift+F12");
    }
}

class NativeXmlProcessTest : public testing::Test {
protected:
    // The order matters: Path is built from Folder, and the functions in File read Path through
    // this when they are called.
    TemporaryFolder Folder;
    std::string Path = Folder.File("OutToolsCfg.cfg");
    VersionedFile File{[this](int version) {
                           TNativeXml xml("OutToolsCfg");
                           WriteTools(xml, version);
                           xml.SaveToFile(Path);
                       },
                       [this] {
                           // Takes the version from the first tool, so a path ending in "/37"
                           // gives 37, then builds version 37 afresh and compares the whole text.
                           // A file with some tools from 38, or with tools missing, would differ.
                           TNativeXml loaded("OutToolsCfg");
                           loaded.LoadFromFile(Path);
                           const std::string path =
                               loaded.Root()->Nodes(0)->ReadAttributeString("ToolPath");
                           const int version = std::stoi(path.substr(path.rfind('/') + 1));
                           TNativeXml expected("OutToolsCfg");
                           WriteTools(expected, version);
                           EXPECT_EQ(loaded.WriteToString(), expected.WriteToString());
                           return version;
                       }};
};

TEST_F(NativeXmlProcessTest, WritersKilledAtRandomMomentsLeaveTheOldOrTheNewTools) {
    CheckSavesSurviveKills(File, 1000);
}

TEST_F(NativeXmlProcessTest, WritersStoppedByAFullDiskLeaveTheOldOrTheNewTools) {
    // There must be a complete file before its size can be taken for the call below.
    File.Save(0);
    CheckSavesSurviveFullDisk(File, 200, static_cast<long>(TemporaryFolder::Contents(Path).size()));
}

}  // namespace
