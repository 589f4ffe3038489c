/*
 * Checks which icon a path gets on a desktop described by XDG files. A fixture builds a temporary
 * scene with an icon theme, a pixmaps folder and loose images, and the tests install small
 * applications into it. ExtractIconExA turns a path into large and small handles, PixmapOf and
 * IconOf turn a handle back into something a test can measure, and DestroyIcon gives it up. Solid
 * colours tell which image a handle came from. TShellIconCache is not passed to the extraction but
 * acts through its lifetime, so the scope in which a test declares it decides what later
 * extractions see.
 */
#include "platform/winapi/ShellIcons.h"

#include "platform/winapi/CodePage.h"

#include "support/XdgScene.h"

#include <gtest/gtest.h>
#include <QColor>
#include <QImage>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// What ExtractIconExA gives for one file in both sizes, freed afterwards.
struct Extracted {
    // Asks for one icon in both sizes. When nothing is extracted the handles are null, and the
    // destructor may still pass them on: DestroyIcon(nullptr) just returns false.
    explicit Extracted(const std::string& file, int index = 0)
        : count(ExtractIconExA(file.c_str(), index, &large, &small, 1)) {}
    ~Extracted() {
        DestroyIcon(large);
        DestroyIcon(small);
    }
    // A copy would hold the same two handles, and both destructors would destroy them.
    Extracted(const Extracted&) = delete;
    Extracted& operator=(const Extracted&) = delete;

    QImage Large() const { return PixmapOf(large).toImage(); }
    QImage Small() const { return PixmapOf(small).toImage(); }

    // The handles must stay declared before count. Members are initialised in declaration order,
    // so both become null first and the call in count's initialiser then fills them; declared
    // after count, they would be reset to null and the icons lost.
    HICON large = nullptr;
    HICON small = nullptr;
    UINT count;
};

// Reads pixel (16, 16) of a 32x32 image and (8, 8) of a 16x16 one, away from the edges, where
// scaling may blend colours.
QColor Centre(const QImage& image) {
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Installed applications and an icon theme in temporary XDG folders.
class ShellIconsTest : public testing::Test {
protected:
    // The theme lists one directory, 32x32/apps, which holds lstest-red; lstest-yellow lies
    // outside the theme in share/pixmaps. The images in art are in neither place, so the cases
    // name them by absolute path.
    void SetUp() override {
        FScene.File("share/icons/hicolor/index.theme",
                    "[Icon Theme]\nName=Hicolor\nDirectories=32x32/apps\n\n"
                    "[32x32/apps]\nSize=32\nType=Fixed\n");
        Image("share/icons/hicolor/32x32/apps/lstest-red.png", 32, Qt::red);
        Image("share/pixmaps/lstest-yellow.png", 32, Qt::yellow);
        Image("art/blue.png", 48, Qt::blue);
        Image("art/tiny-green.png", 8, Qt::green);
    }

    // ASSERT_TRUE leaves this helper alone: an image that cannot be saved is a fatal failure, yet
    // SetUp goes on with its next line.
    void Image(const std::string& relative, int side, QColor colour) const {
        fs::create_directories(fs::path(FScene.Path(relative)).parent_path());
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(QString::fromStdString(FScene.Path(relative)), "PNG"));
    }
    // A program that the installed application `id` starts, showing `icon`.
    std::string Application(const std::string& id, const std::string& icon) const {
        // For "lstool" the program is bin/lstool in the scene, while the entry's command is
        // "lstool %F", without the folder. The returned path is what the tests hand to the
        // extraction, which has to find the entry from it.
        const std::string program = FScene.Program("bin/" + id);
        FScene.Entry("share", id + ".desktop", XdgScene::Application(id + " %F", icon));
        return program;
    }

    XdgScene FScene;
};

struct IconCase {
    const char* name;
    const char* icon;              // "@" stands for the scene's folder
    std::optional<QColor> colour;  // none: the program's type icon
};

// Test names in CTest show the case, not its bytes.
void PrintTo(const IconCase& c, std::ostream* os) {
    *os << c.name;
}

// The 48 pixel image must shrink to 32 and 16, the 8 pixel one must grow to both. A name or file
// that leads to no image does not make the extraction fail; the type icon takes its place.
const IconCase IconCases[] = {
    {"ThemedName", "lstest-red", QColor(Qt::red)},
    {"ThemedNameWithExtension", "lstest-red.png", QColor(Qt::red)},
    {"PixmapsFolder", "lstest-yellow", QColor(Qt::yellow)},
    {"AbsolutePathScaledDown", "@/art/blue.png", QColor(Qt::blue)},
    {"AbsolutePathScaledUp", "@/art/tiny-green.png", QColor(Qt::green)},
    {"UnknownName", "lstest-none", std::nullopt},
    {"MissingFile", "@/art/none.png", std::nullopt},
};

class ShellIconsApplicationTest : public ShellIconsTest,
                                  public testing::WithParamInterface<IconCase> {};

TEST_P(ShellIconsApplicationTest, ProgramShowsItsApplicationsIcon) {
    std::string icon = GetParam().icon;
    // "@/art/blue.png" becomes the scene's root followed by "/art/blue.png". The root is known
    // only at run time, so the table cannot hold it. front() needs a non-empty icon, which the
    // cases all have.
    if (icon.front() == '@') {
        icon.replace(0, 1, FScene.Root());
    }
    const Extracted program(Application("lstool", icon));
    ASSERT_EQ(program.count, 1u);
    ASSERT_EQ(program.Large().size(), QSize(32, 32));
    ASSERT_EQ(program.Small().size(), QSize(16, 16));
    if (GetParam().colour) {
        EXPECT_EQ(Centre(program.Large()), *GetParam().colour);
        EXPECT_EQ(Centre(program.Small()), *GetParam().colour);
    } else {
        // A program without an application entry shows the plain type icon, which gives the image
        // to compare with.
        const Extracted script(FScene.Program("opt/script"));
        EXPECT_EQ(program.Large(), script.Large());
    }
}

INSTANTIATE_TEST_SUITE_P(IconValues, ShellIconsApplicationTest, testing::ValuesIn(IconCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellIconsTest, OtherFilesShowTheIconOfTheirType) {
    const Extracted program(Application("lstool", "lstest-red"));
    const Extracted text(FScene.File("docs/notes.txt"));
    // Comes after the text file, which is what this test puts into docs.
    const Extracted folder(FScene.Path("docs"));
    const Extracted script(FScene.Program("opt/script"));
    // Goes through pointers because Extracted cannot be copied.
    for (const Extracted* icons : {&text, &folder, &script}) {
        ASSERT_EQ(icons->count, 1u);
        EXPECT_EQ(icons->Large().size(), QSize(32, 32));
        EXPECT_EQ(icons->Small().size(), QSize(16, 16));
        EXPECT_NE(icons->Large(), program.Large());
    }
    EXPECT_NE(text.Large(), folder.Large());
}

TEST_F(ShellIconsTest, AnsiPathIsTheFileSystemsUtf8) {
    const std::string ansi = FScene.Path("外壳工具.txt");
    // The file is created under the converted name but extracted by the unconverted one. A missing
    // file gives a count of 0, so 1 shows that the extraction converts the path itself. File takes
    // a name relative to the scene, hence filename().
    FScene.File(fs::path(CodePage::AnsiToUtf8(ansi)).filename().string());
    EXPECT_EQ(Extracted(ansi).count, 1u);
}

TEST_F(ShellIconsTest, NothingToExtractLeavesNoHandles) {
    const std::string text = FScene.File("notes.txt");
    struct NoIcon {
        const char* name;
        const char* file;
        int index;
    };
    const NoIcon cases[] = {
        {"MissingFile", "/nonexistent/lstest/tool", 0},
        {"EmptyPath", "", 0},
        {"NoPath", nullptr, 0},
        {"SecondIcon", text.c_str(), 1},
        {"ResourceId", text.c_str(), -1},
    };
    int marker = 0;
    // A non-null handle that is just an address and is not passed to DestroyIcon. It shows whether
    // a failed call really writes null instead of leaving the caller's old value.
    const HICON stale = reinterpret_cast<HICON>(&marker);
    for (const NoIcon& c : cases) {
        HICON large = stale;
        HICON small = stale;
        EXPECT_EQ(ExtractIconExA(c.file, c.index, &large, &small, 1), 0u) << c.name;
        EXPECT_EQ(large, nullptr) << c.name;
        EXPECT_EQ(small, nullptr) << c.name;
    }
    HICON untouched = stale;
    // With room for zero icons nothing is written, unlike the failures above, which clear both
    // handles.
    EXPECT_EQ(ExtractIconExA(text.c_str(), 0, &untouched, nullptr, 0), 0u);
    EXPECT_EQ(untouched, stale);
}

TEST_F(ShellIconsTest, OtherThreadsGetNothing) {
    const std::string text = FScene.File("notes.txt");
    // Starts at 1, so that the 0 expected below must come from the call. join() ends the thread
    // before the locals it writes are read.
    UINT count = 1;
    HICON large = nullptr;
    std::thread([&] { count = ExtractIconExA(text.c_str(), 0, &large, nullptr, 1); }).join();
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(large, nullptr);
}

TEST_F(ShellIconsTest, OneSizeAlone) {
    const std::string program = Application("lstool", "lstest-red");
    HICON large = nullptr;
    HICON small = nullptr;
    // Either size may be left out by passing null, and the count is still 1.
    ASSERT_EQ(ExtractIconExA(program.c_str(), 0, &large, nullptr, 1), 1u);
    ASSERT_EQ(ExtractIconExA(program.c_str(), 0, nullptr, &small, 1), 1u);
    EXPECT_EQ(PixmapOf(large).size(), QSize(32, 32));
    EXPECT_EQ(IconOf(small).availableSizes(), QList<QSize>{QSize(16, 16)});
    EXPECT_TRUE(DestroyIcon(large));
    EXPECT_TRUE(DestroyIcon(small));
    EXPECT_FALSE(DestroyIcon(nullptr));
    EXPECT_TRUE(PixmapOf(nullptr).isNull());
    EXPECT_TRUE(IconOf(nullptr).isNull());
}

TEST_F(ShellIconsTest, CacheReadsTheApplicationsOnceInItsLife) {
    const std::string early = Application("lstool", "lstest-red");
    std::string late;
    {
        const TShellIconCache cache;
        // Installed after the cache is made but before the first extraction. As its icon must not
        // turn up inside this block, the cache has to read the applications when it is
        // constructed, not at the first lookup.
        late = Application("lslate", "lstest-red");
        EXPECT_EQ(Centre(Extracted(early).Large()), QColor(Qt::red));
        EXPECT_NE(Centre(Extracted(late).Large()), QColor(Qt::red));
    }
    // Once the block ends the cache is gone, and extraction sees the applications as they are now.
    EXPECT_EQ(Centre(Extracted(late).Large()), QColor(Qt::red)) << "without a cache";
    const TShellIconCache next;
    EXPECT_EQ(Centre(Extracted(late).Large()), QColor(Qt::red)) << "a new cache";
}

TEST_F(ShellIconsTest, CacheRendersEachIconOnce) {
    const std::string program = Application("lstool", "lstest-red");
    const std::string other = Application("lsother", "lstest-red");
    const TShellIconCache cache;
    // Two programs with the same icon name, then two files of the same type. Equal cache keys mean
    // that the pixmaps share one set of data; separately rendered ones would differ in key even
    // with equal pixels.
    const Extracted programs[] = {Extracted(program), Extracted(other)};
    const Extracted texts[] = {Extracted(FScene.File("a.txt")), Extracted(FScene.File("b.txt"))};
    for (const auto* pair : {programs, texts}) {
        EXPECT_EQ(PixmapOf(pair[0].large).cacheKey(), PixmapOf(pair[1].large).cacheKey());
        EXPECT_EQ(PixmapOf(pair[0].small).cacheKey(), PixmapOf(pair[1].small).cacheKey());
    }
}

TEST(CreateIconFromPixmapTest, TheIconShowsTheImageUntilItIsDestroyed) {
    QPixmap image(16, 16);
    image.fill(Qt::green);
    HICON icon = CreateIconFromPixmap(image);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(PixmapOf(icon).toImage().pixelColor(3, 3), QColor(Qt::green));
    EXPECT_EQ(IconOf(icon).pixmap(16).toImage().pixelColor(3, 3), QColor(Qt::green));
    EXPECT_TRUE(DestroyIcon(icon));
    // A null pixmap gives a null handle, not an empty icon.
    EXPECT_EQ(CreateIconFromPixmap(QPixmap()), nullptr);
}

}  // namespace
