// Files the program depends on that are missing or wrong: it stops with one
// clear line, or shows what it wanted in place of a picture.

#include "cards/Card.h"
#include "cards/CardCenter.h"
#include "shell/Client.h"
#include "text/SpriteBox.h"

#include "support/Render.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A fontconfig configuration without a single font directory: no family
// matches anything.
class NoFontsDeathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("vb-nofonts-" + std::to_string(getpid()));
        fs::create_directories(dir);
        std::ofstream(dir / "fonts.conf")
            << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
            << "<fontconfig><cachedir>" << (dir / "cache").string() << "</cachedir></fontconfig>\n";
        const char* old = std::getenv("FONTCONFIG_FILE");
        hadOld = old != nullptr;
        if (hadOld)
            previous = old;
        setenv("FONTCONFIG_FILE", (dir / "fonts.conf").c_str(), 1);
    }
    void TearDown() override
    {
        if (hadOld)
            setenv("FONTCONFIG_FILE", previous.c_str(), 1);
        else
            unsetenv("FONTCONFIG_FILE");
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    fs::path dir;
    bool hadOld = false;
    std::string previous;
};

// The death test runs in a fresh process, which reads this configuration.
TEST_F(NoFontsDeathTest, ClientStopsWithOneLineNamingThePackage)
{
    EXPECT_DEATH(Client client,
                 "\nfont: no loadable file for \"Arial\" \\(fontconfig named none\\); install the "
                 "Debian package fonts-liberation\nAssertion failed: isLoadError, file Fonts, "
                 "line [0-9]+\n");
}

// A court picture that cannot be read: the card shows what it wanted in
// place of the picture, without pips, inside its face, and draws.
TEST(BadPictureFile, CourtCardShowsItsTextAlone)
{
    if (TextureCache().count("QS"))
        GTEST_SKIP() << "this process has read QS already; pictures are read once";
    const fs::path previousDir = fs::current_path();
    const fs::path dir = fs::temp_directory_path() / ("vb-badcourt-" + std::to_string(getpid()));
    fs::create_directories(dir / PictureFolder());
    fs::current_path(dir);
    std::ofstream("QS.png") << "\x89PNG\r\n\x1a\n truncated";
    fs::create_directory("pictures/QS.bmp");
    {
        Card card(ProgramFont(), 10, 3, CardStyle{0, 3, 1, 2}, true);
        card.SetRegion(Region({0.f, 0.f, 180.f, 280.f}, 0.f, 12));
        const CardCenter* centre = nullptr;
        for (unsigned k = 0; k < card.GetChildCount(); ++k)
            if (auto* c = dynamic_cast<CardCenter*>(&card.GetChild(k)))
                centre = c;
        ASSERT_NE(centre, nullptr);
        EXPECT_EQ(std::string(centre->picture.textBox.text.getString()).rfind("need one:\nQS.", 0),
                  0u);
        EXPECT_TRUE(centre->pips.empty());
        // The text is drawn: black pixels on the face's middle row band.
        const sf::Image image = RenderToImage(card, {180, 280});
        unsigned dark = 0;
        for (unsigned y = 60; y < 220; ++y)
            for (unsigned x = 30; x < 150; ++x)
                dark += image.getPixel(x, y).r < 100 ? 1u : 0u;
        EXPECT_GT(dark, 50u);
    }
    EXPECT_EQ(TextureCache().count("QS"), 0u);
    fs::current_path(previousDir);
    fs::remove_all(dir);
}

} // namespace
