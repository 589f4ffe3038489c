/*
 * Checks how the host turns registered wizards into repository items, and which host offers
 * gallery categories. Three wizards cover the choices of page: a known category, an unknown one
 * and a foreign personality. Each test runs against the host version given by Version(), and the
 * expected list is chosen to match.
 */
#include "host/Repository.h"

#include "platform/winapi/ShellIcons.h"
#include "tests/host/HostFixture.h"

#include <QImage>

namespace {

using RepositoryTest = HostFixture;

TEST_P(RepositoryTest, ListsEachWizardOnThePageItsVersionFilesItUnder) {
    TestWizard::TWizardInfo known;
    known.IDString = "Known.Category";
    known.Name = "\xB9\xA4\xB3\xCC";  // "工程" in GBK
    TestWizard::TWizardInfo unknown;
    unknown.IDString = "Unknown.Category";
    unknown.Page = "Other page";
    // The gallery has no such category, so in 2007 the item falls back to the wizard's own page,
    // "Other page".
    unknown.Category = "No.Such.Category";
    TestWizard::TWizardInfo builder;
    builder.IDString = "Other.Personality";
    builder.Page = "Builder page";
    // This wizard is listed under Delphi 7 and left out under 2007, so the expected lists have
    // three and two entries.
    builder.Personality = "CBuilder.Personality";
    for (const auto& info : {known, unknown, builder}) {
        Register(info);
    }

    struct Expected {
        const char* IDString;
        const char* Page;
    };
    const std::vector<Expected> expected =
        Version() == IdeVersion::D7 ? std::vector<Expected>{{"Known.Category", "New"},
                                                            {"Unknown.Category", "Other page"},
                                                            {"Other.Personality", "Builder page"}}
                                    // Another personality's wizards are not Delphi's to list.
                                    : std::vector<Expected>{{"Known.Category", "Delphi Projects"},
                                                            {"Unknown.Category", "Other page"}};
    const std::vector<TRepositoryItem> items = Repository::Items(Host.Wizards(), Version());
    // Must stop the test on a mismatch, because the loop indexes both lists by the same position.
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].IDString, expected[i].IDString);
        EXPECT_EQ(items[i].Page, expected[i].Page);
        // The item carries the wizard's own icon handle, not a copy of the icon.
        EXPECT_EQ(items[i].Glyph, items[i].Wizard->GetGlyph());
    }
    // The name stays in GBK bytes here; no conversion has taken place yet.
    EXPECT_EQ(items[0].Name, "\xB9\xA4\xB3\xCC");
    EXPECT_EQ(items[0].Author, "Tester");
    EXPECT_EQ(items[0].Comment, "Makes a test project");
    EXPECT_EQ(PixmapOf(items[0].Glyph).toImage().pixelColor(5, 5), QColor(Qt::red));
}

TEST_P(RepositoryTest, OnlyTheDelphi2007HostHasGalleryCategories) {
    // The interface is asked for as 2007's in both runs, so under Delphi 7 the query itself has to
    // come back empty.
    const IPtr<IOTAGalleryCategoryManager> gallery =
        Supports<IOTAGalleryCategoryManager>(Services().AsInterface(), IdeVersion::D2007);
    EXPECT_EQ(static_cast<bool>(gallery), Version() == IdeVersion::D2007);
    if (gallery) {
        const IPtr<IOTAGalleryCategory> category = gallery->FindCategory("Borland.Delphi.New");
        ASSERT_TRUE(category);
        EXPECT_EQ(category->GetIDString(), "Borland.Delphi.New");
        EXPECT_EQ(category->GetDisplayName(), "Delphi Projects");
        // An unknown ID gives an empty pointer, which is what sends a wizard to its own page.
        EXPECT_FALSE(gallery->FindCategory("borland.delphi.nope"));
    }
}

LS_FOR_BOTH_IDES(RepositoryTest);

}  // namespace
