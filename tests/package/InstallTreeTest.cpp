// The installed tree as a user gets it: this build installed into a
// temporary prefix. It holds what the package ships and nothing of the
// build's paths; every program and library finds what it needs through its
// own run path, hardened as Debian builds them; the translator's library
// opens from there; the manual pages, desktop entries and metadata agree
// with the programs. Made read-only, the installer from there registers the
// add-in, and the host from there loads it and reads the tools file from the
// user's configuration folder, not from its own; its translator translates
// through the engine it starts itself, which ends with the host.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QStringList>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "addin/translate/ProcessTable.h"
#include "addin/translate/TranslatorLibrary.h"
#include "package/ProgramRun.h"
#include "platform/winapi/Registry.h"
#include "support/ApertiumServer.h"
#include "support/ScopedEnv.h"
#include "support/TempHive.h"
#include "support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;
using testing::Contains;
using testing::HasSubstr;
using testing::IsSupersetOf;
using testing::Not;
using testing::StartsWith;

// Relative to the prefix, and ending in a slash because file names are appended to it directly.
const std::string kLibraryFolder = "lib/lsidetools/";
const char* const kPrograms[] = {"idehost", "SetUpLsTools"};

// What a tool of the system (readelf, ldd, gzip) writes about a file.
std::string ToolOutput(const std::string& tool, std::initializer_list<std::string> arguments) {
    const ProgramRun run = RunProgram(tool, Arguments(arguments), OffscreenWithoutLibraryPath());
    EXPECT_EQ(run.ExitCode, 0) << tool << ": " << run.Errors;
    return run.Output;
}

// A last line without a line break counts as well, and empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A program or a library: an ELF file.
bool IsBinary(const std::string& path) {
    // The magic number's first byte is written in octal because a hexadecimal escape would take
    // the E that follows as another digit.
    return TemporaryFolder::Contents(path).starts_with("\177ELF");
}

// Compares the files themselves, not their paths, so "bin/../lib/x" and "lib/x" are the same.
// Existence is checked first because equivalent can throw for a missing path.
bool SameFile(const std::string& a, const std::string& b) {
    return fs::exists(a) && fs::exists(b) && fs::equivalent(a, b);
}

// This build installed below a temporary prefix, stripped as the package is.
class InstalledTree {
public:
    // Runs the real install step, so the tests see what the install rules produce. GoogleTest's
    // ASSERT macros can't be used in a constructor, so a failed install is recorded here and the
    // test carries on with an incomplete tree.
    InstalledTree() {
        const ProgramRun install = RunProgram(
            LS_CMAKE, Arguments({"--install", LS_BUILD_TREE, "--prefix", Prefix(), "--strip"}),
            OffscreenWithoutLibraryPath());
        EXPECT_EQ(install.ExitCode, 0) << install.Output << install.Errors;
    }
    // Runs before FPrefix is destroyed. A tree left read-only could not be deleted by an ordinary
    // user, because removing a file needs write permission on its folder.
    ~InstalledTree() { SetWritable(true); }
    InstalledTree(const InstalledTree&) = delete;
    InstalledTree& operator=(const InstalledTree&) = delete;

    std::string Prefix() const { return FPrefix.Path().string(); }
    std::string Path(const std::string& relative) const { return Prefix() + "/" + relative; }

    // The tree's files, relative to the prefix.
    std::set<std::string> Files() const {
        // Folders are not listed, only the files in them. The set sorts the names, so it can be
        // compared directly with ShippedFiles.
        std::set<std::string> files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Prefix())) {
            if (entry.is_regular_file()) {
                files.insert(fs::relative(entry.path(), Prefix()).string());
            }
        }
        return files;
    }

    // The programs and libraries, relative to the prefix.
    std::vector<std::string> Binaries() const {
        std::vector<std::string> binaries;
        for (const std::string& file : Files()) {
            if (IsBinary(Path(file))) {
                binaries.push_back(file);
            }
        }
        return binaries;
    }

    // As a system folder is to a user.
    void SetWritable(bool writable) const {
        // Adds or removes just the named bits, so programs stay executable and folders stay
        // searchable.
        const auto change = writable ? fs::perm_options::add : fs::perm_options::remove;
        // The prefix is added by hand because the iterator yields only what lies below it. All
        // paths are gathered before the first mode changes, so the walk sees the tree in one
        // state.
        std::vector<fs::path> paths{Prefix()};
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Prefix())) {
            paths.push_back(entry.path());
        }
        for (const fs::path& path : paths) {
            fs::permissions(path, fs::perms::owner_write | fs::perms::group_write, change);
        }
    }

private:
    TemporaryFolder FPrefix;
};

// The complete list, 41 files, compared for equality: a file newly installed has to be added here,
// and one no longer shipped has to be removed.
std::set<std::string> ShippedFiles() {
    std::set<std::string> files{
        "share/applications/lsidetools-idehost.desktop",
        "share/applications/lsidetools-setup.desktop",
        "share/metainfo/io.github.lsidetools.LsIDETools.metainfo.xml",
        "share/doc/lsidetools/README",
        "share/doc/lsidetools/copyright",
        "share/doc/lsidetools/changelog.Debian.gz",
        "share/lintian/overrides/lsidetools",
    };
    // Each program brings its manual page, so a new entry in kPrograms calls for both files.
    for (const char* program : kPrograms) {
        files.insert(std::string("bin/") + program);
        files.insert(std::string("share/man/man1/") + program + ".1.gz");
    }
    for (const char* library :
         {"LsIDETools_7.so", "LsIDETools_2007.so", "LsTranslator.so", "apertium-apy-loopback",
          "liblsrtl.so", "liblswinapi.so", "liblsvcl.so", "liblsnet.so", "libtoolsapi.so"}) {
        files.insert(kLibraryFolder + library);
    }
    for (const char* unit : {"DES", "AES", "ElAES", "EncdDecd", "LsStrEncrypt"}) {
        files.insert(std::string("share/lsidetools/pascal/") + unit + ".pas");
    }
    // Eight sizes with an icon for each of the two programs, 16 files in all.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string folder =
            "share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/";
        files.insert(folder + "lsidetools-idehost.png");
        files.insert(folder + "lsidetools-setup.png");
    }
    return files;
}

// A file's text as a reader gets it, unpacked where it is compressed.
std::string Readable(const InstalledTree& tree, const std::string& file) {
    // A path inside a compressed file would not show up in its raw bytes, so the search needs the
    // unpacked text.
    return file.ends_with(".gz") ? ToolOutput("gzip", {"-dc", tree.Path(file)})
                                 : TemporaryFolder::Contents(tree.Path(file));
}

TEST(InstallTreeTest, HoldsWhatIsShippedAndNoPathOfTheBuildOrTheBuilder) {
    const InstalledTree tree;
    // Must hold before the search below, which is only as complete as the list of files it walks.
    ASSERT_EQ(tree.Files(), ShippedFiles());
    const char* home = std::getenv("HOME");
    for (const std::string& file : tree.Files()) {
#if defined(__SANITIZE_ADDRESS__)
        // Sanitizer builds name their source files in the binaries.
        if (IsBinary(tree.Path(file))) {
            continue;
        }
#endif
        const std::string text = Readable(tree, file);
        EXPECT_THAT(text, Not(HasSubstr(LS_BUILD_TREE))) << file;
        EXPECT_THAT(text, Not(HasSubstr(LS_SOURCE_TREE))) << file;
        // A home of "/" is passed over, since the search would then be for "//", which occurs in
        // any web address. The slash added to the home keeps "/home/a" from matching "/home/ab".
        if (home != nullptr && std::string(home).size() > 1) {
            EXPECT_THAT(text, Not(HasSubstr(std::string(home) + "/"))) << file;
        }
    }
}

// The dynamic section's run path, as readelf shows it.
std::string RunPath(const std::string& file) {
    const std::string dynamic = ToolOutput("readelf", {"--dynamic", file});
    std::smatch match;
    EXPECT_FALSE(std::regex_search(dynamic, match, std::regex(R"(\(RPATH\))"))) << file;
    if (std::regex_search(dynamic, match,
                          std::regex(R"(\(RUNPATH\)\s+Library runpath: \[(.*)\])"))) {
        return match[1];
    }
    return "";
}

TEST(InstallTreeTest, EveryBinaryFindsItsLibrariesThroughItsOwnRunPath) {
    const InstalledTree tree;
    for (const std::string& binary : tree.Binaries()) {
        SCOPED_TRACE(binary);
        const std::string file = tree.Path(binary);
        // The loader replaces $ORIGIN with the folder of the file itself, so the tree works below
        // any prefix. Programs go up from bin to the library folder, while libraries look beside
        // themselves.
        EXPECT_EQ(RunPath(file),
                  binary.starts_with("bin/") ? "$ORIGIN/../lib/lsidetools" : "$ORIGIN");
        // ldd binds every symbol, as the programs' dlopen(RTLD_NOW) does.
        const std::string needed = ToolOutput("ldd", {"-r", file});
        EXPECT_THAT(needed, Not(HasSubstr("not found")));
        EXPECT_THAT(needed, Not(HasSubstr("undefined symbol")));
        EXPECT_THAT(needed, Not(HasSubstr(LS_BUILD_TREE)));
        // From a line such as "liblsnet.so => /prefix/lib/lsidetools/liblsnet.so (0x...)" this
        // takes the name and the path it resolved to. Lines without a path after an arrow, like
        // the loader's own, don't match.
        const std::regex resolved(R"(^\s*(\S+) => (\S+) )");
        for (const std::string& line : Lines(needed)) {
            std::smatch match;
            // Only libraries the tree ships are checked for their place; those of the system may
            // resolve anywhere.
            if (std::regex_search(line, match, resolved) &&
                fs::exists(tree.Path(kLibraryFolder + match[1].str()))) {
                // For a program ldd may print the path with "bin/../lib" in it, so the files are
                // compared, not the text.
                EXPECT_TRUE(SameFile(match[2], tree.Path(kLibraryFolder + match[1].str()))) << line;
            }
        }
    }
}

TEST(InstallTreeTest, TheTranslatorLibraryOpensAsTheAddInOpensIt) {
    const InstalledTree tree;
    // Opened in a process of its own, so libraries already loaded into the test program can't
    // satisfy the library's needs. The two entry names are passed along with the path.
    const ProgramRun open =
        RunProgram(LS_OPEN_LIBRARY,
                   Arguments({tree.Path(kLibraryFolder + TranslatorLibrary::FileName),
                              TranslatorLibrary::ShowEntry, TranslatorLibrary::WaitEntry}),
                   OffscreenWithoutLibraryPath());
    ASSERT_EQ(open.ExitCode, 0) << open.Errors;
    const std::vector<std::string> loaded = Lines(open.Output);
    EXPECT_THAT(loaded, Contains(HasSubstr("/libcld2.so")));
    // Left without a suffix so that a variant such as libcurl-gnutls matches too.
    EXPECT_THAT(loaded, Contains(HasSubstr("/libcurl")));
    EXPECT_THAT(loaded, Not(Contains(HasSubstr(LS_BUILD_TREE))));
    for (const char* library : {"liblsvcl.so", "liblswinapi.so", "liblsnet.so", "liblsrtl.so"}) {
        // Matching the file and not just its name makes sure that the copy loaded is the one in
        // this tree.
        EXPECT_THAT(loaded, Contains(testing::Truly([&](const std::string& path) {
                        return SameFile(path, tree.Path(kLibraryFolder + library));
                    })))
            << library;
    }
}

// What the driver expert reported under `name`, one entry a line.
std::vector<std::string> Reported(const std::string& output, const std::string& name) {
    std::vector<std::string> values;
    for (const std::string& line : Lines(output)) {
        if (line.starts_with(name + ": ")) {
            values.push_back(line.substr(name.size() + 2));
        }
    }
    return values;
}

// Nothing set: the library starts its own APY on loopback, as a user's first
// window does on a machine without internet.
TEST(InstallTreeTest, TheInstalledHostTranslatesThroughTheEngineItStartedWhichEndsWithIt) {
    // The engine and its language pair belong to the system and not to the tree, so without them
    // there is nothing to test.
    if (!ApertiumServer::Installed()) {
        GTEST_SKIP() << "apertium-apy and apertium-eng-spa are not installed";
    }
    const InstalledTree tree;
    const TempHive hive;
    const TemporaryFolder config;
    const ScopedEnv configHome("XDG_CONFIG_HOME", config.Path().c_str());
    // These three are cleared so that settings in the tester's own environment can't point the
    // library at another service.
    const ScopedEnv api("LS_SERVICE_API", nullptr);
    const ScopedEnv address("LS_SERVICE_ADDRESS", nullptr);
    const ScopedEnv probe("LS_PROBE_ADDRESS", nullptr);
    // The engine listens on loopback, so requests to it must not go through a proxy that the
    // environment may name.
    const ScopedEnv noProxy("no_proxy", "127.0.0.1");
    // The host loads both experts: the add-in under test, then the driver, whose "name: value"
    // lines the checks below read.
    const ProgramRun run = RunProgram(
        tree.Path("bin/idehost"),
        Arguments({"--ide", "7", "--expert", tree.Path(kLibraryFolder + "LsIDETools_7.so"),
                   "--expert", LS_TRANSLATOR_DRIVER}),
        OffscreenWithoutLibraryPath());
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_THAT(Reported(run.Output, "error"), testing::IsEmpty());
    // Exactly one status is accepted, the one saying that the engine is ready.
    EXPECT_THAT(Reported(run.Output, "status"), testing::ElementsAre("翻译引擎已经就绪"));
    EXPECT_THAT(Reported(run.Output, "result"), testing::ElementsAre("Hola"));
    const std::vector<std::string> engines = Reported(run.Output, "engine");
    // Must stop the test on any other count, because the first entry is read as a process number
    // next.
    ASSERT_EQ(engines.size(), 1u) << run.Output;
    // The host has already exited when RunProgram returns, so the engine has up to ten seconds
    // from then to end.
    EXPECT_TRUE(ProcessTable::AllEnd({std::stoi(engines[0])}, std::chrono::seconds(10)));
}

TEST(InstallTreeTest, BinariesAreHardenedAndNameNoCompiler) {
    const InstalledTree tree;
    for (const std::string& binary : tree.Binaries()) {
        SCOPED_TRACE(binary);
        const std::string file = tree.Path(binary);
        // Compilers leave their name and version in the .comment section, which stripping for the
        // package removes. The wide format keeps each section on one line with its name whole.
        EXPECT_THAT(ToolOutput("readelf", {"--section-headers", "--wide", file}),
                    Not(HasSubstr(" .comment ")));
#if !defined(__SANITIZE_ADDRESS__)
        EXPECT_THAT(ToolOutput("readelf", {"--program-headers", "--wide", file}),
                    HasSubstr("GNU_RELRO"));
        // With BIND_NOW the loader resolves all symbols at start, so the region marked by
        // GNU_RELRO can then be made read-only in full.
        EXPECT_THAT(ToolOutput("readelf", {"--dynamic", file}), HasSubstr("BIND_NOW"));
        // A binary imports this symbol only if at least one of its functions was built with a
        // stack protector.
        EXPECT_THAT(ToolOutput("readelf", {"--dyn-syms", "--wide", file}),
                    HasSubstr("__stack_chk_fail"));
#endif
    }
}

// The long options a program's --help names.
std::set<std::string> LongOptions(const std::string& help) {
    std::set<std::string> options;
    const std::regex option("--[a-z][a-z-]*");
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option);
         it != std::sregex_iterator(); ++it) {
        options.insert(it->str());
    }
    return options;
}

TEST(InstallTreeTest, TheManualPagesNameEveryOptionOfTheirProgram) {
    const InstalledTree tree;
    for (const char* program : kPrograms) {
        SCOPED_TRACE(program);
        const ProgramRun help = RunProgram(tree.Path(std::string("bin/") + program),
                                           Arguments({"--help"}), WithoutDisplay());
        ASSERT_EQ(help.ExitCode, 0) << help.Errors;
        const std::set<std::string> options = LongOptions(help.Output);
        // Guards the loop below, which would pass without checking anything if no options were
        // found in the help text.
        EXPECT_THAT(options, IsSupersetOf({"--help", "--version"}));
        // Manual pages write a hyphen as "\-".
        const std::string page = std::regex_replace(
            ToolOutput("gzip",
                       {"-dc", tree.Path(std::string("share/man/man1/") + program + ".1.gz")}),
            std::regex(R"(\\-)"), "-");
        // The page must still carry the generator's opening line, so a page written by hand fails
        // here.
        EXPECT_THAT(page,
                    StartsWith(".\\\" DO NOT MODIFY THIS FILE!  It was generated by help2man"));
        for (const std::string& option : options) {
            // The characters around the name must not continue it, so "--ide" is not satisfied by
            // a longer option that starts the same way. Option names hold only letters and
            // hyphens, so they need no escaping in the pattern.
            EXPECT_TRUE(std::regex_search(page, std::regex("(^|[^a-z-])" + option + "($|[^a-z-])")))
                << option;
        }
    }
}

// Docks match a window to its launcher by the window's class, which Qt takes
// from the application's name, the first word of --version.
TEST(InstallTreeTest, EachDesktopEntryNamesTheWindowClassOfItsProgram) {
    const InstalledTree tree;
    for (const char* entry : {"lsidetools-idehost", "lsidetools-setup"}) {
        SCOPED_TRACE(entry);
        const std::string text = TemporaryFolder::Contents(
            tree.Path(std::string("share/applications/") + entry + ".desktop"));
        std::smatch exec;
        std::smatch windowClass;
        // The line break in front ties the key to the start of a line, so "TryExec=" doesn't
        // match. The name ends at the first blank, which leaves out any arguments. Both matches
        // are needed below, hence the ASSERTs.
        ASSERT_TRUE(std::regex_search(text, exec, std::regex("\nExec=(\\S+)")));
        ASSERT_TRUE(std::regex_search(text, windowClass, std::regex("\nStartupWMClass=(\\S+)")));
        // The entry has to name its program without a folder, since bin/ is put in front. Asking
        // for the version must work without a display.
        const ProgramRun version = RunProgram(tree.Path("bin/" + exec[1].str()),
                                              Arguments({"--version"}), WithoutDisplay());
        EXPECT_EQ(version.ExitCode, 0);
        // The whole output is compared: the window class, a space, the version and one line break,
        // with nothing else around them.
        EXPECT_EQ(version.Output, windowClass[1].str() + " " LS_VERSION "\n");
    }
}

TEST(InstallTreeTest, TheMetadataIsValidAndTheChangelogAndMetadataNameThisVersion) {
    const InstalledTree tree;
    const std::string metainfo =
        tree.Path("share/metainfo/io.github.lsidetools.LsIDETools.metainfo.xml");
    // Without network access the validator leaves out checks of web addresses, so the result
    // doesn't depend on a connection.
    const ProgramRun validate =
        RunProgram("appstreamcli", Arguments({"validate", "--no-net", metainfo}),
                   OffscreenWithoutLibraryPath());
    EXPECT_EQ(validate.ExitCode, 0) << validate.Output << validate.Errors;
    const std::string text = TemporaryFolder::Contents(metainfo);
    std::smatch release;
    // The search finds the first release in the file, so this version's entry has to stand at the
    // top.
    ASSERT_TRUE(std::regex_search(text, release, std::regex(R"re(<release version="([^"]+)")re")));
    EXPECT_EQ(release[1], LS_VERSION);
    const std::regex launchable(R"(<launchable type="desktop-id">([^<]+)</launchable>)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), launchable);
         it != std::sregex_iterator(); ++it) {
        // Each desktop ID the metadata offers for launching must be the file name of an installed
        // desktop entry.
        EXPECT_TRUE(fs::exists(tree.Path("share/applications/" + (*it)[1].str()))) << it->str();
    }
    // The hyphen starts the Debian revision and closes the version, so 1.2 is not mistaken for
    // 1.20. As the text has to begin this way, the newest entry must come first.
    EXPECT_THAT(ToolOutput("gzip", {"-dc", tree.Path("share/doc/lsidetools/changelog.Debian.gz")}),
                StartsWith("lsidetools (" LS_VERSION "-"));
}

// A tools file with a single tool, whose name shows in the menu which file was read. The name goes
// into the XML unescaped, so it must hold no markup characters.
std::string ToolsFile(const std::string& toolName) {
    return "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
           "<OutToolsCfg ListViewStyleLarge=\"False\"><OutTools ToolName=\"" +
           toolName + "\" ToolPath=\"/bin/true\" ShortCut=\"\"/></OutToolsCfg>\n";
}

TEST(InstallTreeTest, AReadOnlyTreeLoadsTheRegisteredAddInWithTheUsersTools) {
    const InstalledTree tree;
    const TempHive hive;
    const TemporaryFolder config;
    const ScopedEnv configHome("XDG_CONFIG_HOME", config.Path().c_str());
    // Qt warns on standard error without a runtime folder of the user's own.
    const TemporaryFolder runtime;
    // Qt expects this folder to be open to its owner alone and warns otherwise, which would break
    // the check further down that standard error is empty.
    fs::permissions(runtime.Path(), fs::perms::owner_all);
    const ScopedEnv runtimeDir("XDG_RUNTIME_DIR", runtime.Path().c_str());
    fs::create_directories(config.Path() / "LsIDETools");
    TemporaryFolder::Put(config.Path() / "LsIDETools/OutToolsCfg.cfg", ToolsFile("UsersTool"));
    // Where a build keeps the file: an installed host must not read it.
    TemporaryFolder::Put(tree.Path("bin/OutToolsCfg.cfg"), ToolsFile("ToolBesideTheHost"));
    // Comes after the decoy file is written, which needs a writable bin folder. From here on, the
    // host and the installer have to manage without writing to their own tree.
    tree.SetWritable(false);
    const std::string host = tree.Path("bin/idehost");

    // The first start leaves the IDE's key, as an installed IDE has it.
    const ProgramRun first =
        RunProgram(host, Arguments({"--ide", "7", "--print-menu"}), OffscreenWithoutLibraryPath());
    ASSERT_EQ(first.ExitCode, 0) << first.Errors;
    // Shows that the add-in's menu is absent before it is registered, so its presence later is the
    // installer's doing.
    EXPECT_THAT(first.Output, Not(HasSubstr("青岚工具")));

    const ProgramRun setup =
        RunProgram(tree.Path("bin/SetUpLsTools"), Arguments({"--install", "--ide", "7", "--quiet"}),
                   OffscreenWithoutLibraryPath());
    EXPECT_EQ(setup.ExitCode, 0);
    // Even with --quiet the outcome is reported on standard error, and nothing else may be written
    // there.
    EXPECT_EQ(setup.Errors, "安装成功\nDelphi7\n");
    TRegistry registry;
    // The false keeps OpenKey from creating the key, so a key that was never written fails here
    // instead of turning up empty.
    ASSERT_TRUE(registry.OpenKey("Software\\Borland\\Delphi\\7.0\\Experts", false));
    // The value is named after the library without its extension and holds the full path below
    // this prefix.
    EXPECT_EQ(registry.ReadString("LsIDETools_7"), tree.Path("lib/lsidetools/LsIDETools_7.so"));

    const ProgramRun loaded =
        RunProgram(host, Arguments({"--ide", "7", "--print-menu"}), OffscreenWithoutLibraryPath());
    EXPECT_EQ(loaded.ExitCode, 0);
    // Compared with nothing at all, so a mere warning from Qt or the add-in fails the test too.
    EXPECT_EQ(loaded.Errors, "");
    // The line break in front and the two blanks pin the levels: the add-in's menu stands at the
    // top, with the entry directly below it.
    EXPECT_THAT(loaded.Output, HasSubstr("\n青岚工具\n  加密工具\n"));
    EXPECT_THAT(loaded.Output, HasSubstr("UsersTool"));
    // Both tools files exist, so finding the user's tool is not enough; the one beside the host
    // must be absent as well.
    EXPECT_THAT(loaded.Output, Not(HasSubstr("ToolBesideTheHost")));
}

}  // namespace
