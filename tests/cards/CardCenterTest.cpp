// The middle of the card faces: the pip table, the turned lower half, the
// aces, the court pictures and the joker; and the joker pip and flag.

#include "cards/CardCenter.h"

#include "cards/CardStyle.h"
#include "support/Printers.h"
#include "support/Render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The parameter has to be sf::Uint32: that type selects the sf::String constructor that turns one
// code point into a one-character string.
sf::String Symbol(sf::Uint32 code)
{
    return sf::String(code);
}

// Pips are compared by their centres, so a place in the table does not depend on the pip's width.
// Example: a border of (5, 20, 30, 80) gives (5 + 15, 20 + 40) = (20, 60).
sf::Vector2f Centre(const Region& r)
{
    return {r.border.left + r.border.width / 2.f, r.border.top + r.border.height / 2.f};
}

// In a centre of 100 by 200 the side columns lie at 25 and 75 (an eighth of
// the height from the edges) and the rows at eighths and sixteenths.
TEST(CardCenter, PipsOfTheNumberCards)
{
    const sf::Vector2f size(100.f, 200.f);
    const float l = 25.f, m = 50.f, r = 75.f;
    const struct {
        // Values count from 0 for the card with two pips, so a number card has value + 2 pips, up
        // to 10 pips for value 8.
        int value;
        // Listed from top to bottom and, within a row, from left to right. The order matters,
        // since entry p is compared with pip p of the card.
        std::vector<sf::Vector2f> pips;
        // Indexes into pips of those that stand upside down: the ones below the middle row at y =
        // 100. A pip exactly on that row stays upright, such as index 1 of value 1.
        std::set<unsigned> turned;
    } cases[] = {
        {0, {{m, 25}, {m, 175}}, {1}},
        {1, {{m, 25}, {m, 100}, {m, 175}}, {2}},
        {2, {{l, 25}, {r, 25}, {l, 175}, {r, 175}}, {2, 3}},
        {3, {{l, 25}, {r, 25}, {m, 100}, {l, 175}, {r, 175}}, {3, 4}},
        {4, {{l, 25}, {r, 25}, {l, 100}, {r, 100}, {l, 175}, {r, 175}}, {4, 5}},
        {5, {{l, 25}, {r, 25}, {m, 62.5}, {l, 100}, {r, 100}, {l, 175}, {r, 175}}, {5, 6}},
        {6,
         {{l, 25}, {r, 25}, {m, 62.5}, {l, 100}, {r, 100}, {m, 137.5}, {l, 175}, {r, 175}},
         {5, 6, 7}},
        {7,
         {{l, 25}, {r, 25}, {l, 75}, {r, 75}, {m, 100}, {l, 125}, {r, 125}, {l, 175}, {r, 175}},
         {5, 6, 7, 8}},
        {8,
         {{l, 25},
          {r, 25},
          {m, 50},
          {l, 75},
          {r, 75},
          {l, 125},
          {r, 125},
          {m, 150},
          {l, 175},
          {r, 175}},
         {5, 6, 7, 8, 9}},
    };
    // Every pip is A * W wide and a quarter of the height high.
    const float a = std::sqrt(0.25f * 0.25f + 0.125f * 0.125f);
    for (const auto& c : cases) {
        for (int suit = 0; suit < 4; ++suit) {
            const CardCenter centre(ProgramFont(), c.value, suit);
            // ASSERT rather than EXPECT: with a wrong count the loop below would index past the
            // end of one of the two lists.
            ASSERT_EQ(centre.pips.size(), c.pips.size()) << "value " << c.value;
            ASSERT_EQ(centre.GetChildCount(), 1 + c.pips.size());
            for (unsigned p = 0; p < c.pips.size(); ++p) {
                // Child 0 is not a pip, so pip p is child p + 1. The same shift applies wherever a
                // pip's region is asked for.
                const Region region = centre.GetChildRegion(p + 1, size);
                EXPECT_EQ(Centre(region), c.pips[p]) << "value " << c.value << " pip " << p;
                // For this centre a is sqrt(0.0625 + 0.015625), about 0.28, so a pip is about
                // 27.95 wide. It is a rounded root, hence the tolerant comparison, while the
                // centres must match exactly.
                EXPECT_FLOAT_EQ(region.border.width, a * 100.f);
                EXPECT_FLOAT_EQ(region.border.height, 50.f);
                EXPECT_EQ(region.angle, c.turned.count(p) ? 180.f : 0.f)
                    << "value " << c.value << " pip " << p;
                EXPECT_EQ(region.align, 4);
                // Suits are numbered clubs 0, diamonds 1, hearts 2, spades 3. The vector names its
                // element type so that Symbol gets a sf::Uint32.
                EXPECT_EQ(centre.pips[p].text.getString(),
                          Symbol(std::vector<sf::Uint32>{0x2663, 0x2666, 0x2665, 0x2660}[suit]));
            }
        }
    }
}

TEST(CardCenter, PipColours)
{
    const sf::Color colours[] = {sf::Color::Black, sf::Color(255, 0, 0), sf::Color(255, 0, 0),
                                 sf::Color::Black};
    // Value 6 has eight pips, five upright and three turned, so the colour is checked in both
    // halves. The loop reads a member of a temporary card; this is valid because binding directly
    // to a data member keeps the whole card alive until the loop ends. A getter returning a
    // reference would not do that.
    for (int suit = 0; suit < 4; ++suit)
        for (const TextBox& pip : CardCenter(ProgramFont(), 6, suit).pips)
            EXPECT_EQ(pip.text.getFillColor(), colours[suit]) << "suit " << suit;
}

// A narrow centre pulls the side columns towards the middle.
TEST(CardCenter, NarrowCentreMovesTheSideColumnsIn)
{
    const CardCenter four(ProgramFont(), 2, 0);
    const sf::Vector2f size(60.f, 200.f);
    // The column's distance from the edge as a share of the width: 0.125 * 200 / 60 is about
    // 0.417, which puts the columns at x = 25 and x = 35. The pips shrink with the gap, to about 9
    // wide. At width 0 this formula would divide by zero, and 0 times infinity is NaN, so the last
    // check asks for a plain 0.
    const float c = 0.125f * 200.f / 60.f;
    EXPECT_FLOAT_EQ(Centre(four.GetChildRegion(1, size)).x, 60.f * c);
    EXPECT_FLOAT_EQ(Centre(four.GetChildRegion(2, size)).x, 60.f * (1.f - c));
    EXPECT_FLOAT_EQ(four.GetChildRegion(1, size).border.width,
                    60.f * std::sqrt((0.5f - c) * (0.5f - c) + 0.125f * 0.125f));
    // An empty centre has no columns to place.
    EXPECT_EQ(Centre(four.GetChildRegion(2, {0.f, 200.f})).x, 0.f);
}

TEST(CardCenter, AceOfHeartsHasOneRedHeartInTheMiddle)
{
    // Value 12 is the ace and suit 2 hearts. The single pip has the size of a number card's pip in
    // the same centre, about 27.95 by 50.
    const CardCenter ace(ProgramFont(), 12, 2);
    ASSERT_EQ(ace.pips.size(), 1u);
    EXPECT_EQ(ace.pips[0].text.getString(), Symbol(0x2665));
    EXPECT_EQ(ace.pips[0].text.getFillColor(), sf::Color(255, 0, 0));
    const Region region = ace.GetChildRegion(1, {100.f, 200.f});
    EXPECT_EQ(Centre(region), sf::Vector2f(50.f, 100.f));
    EXPECT_FLOAT_EQ(region.border.width, 100.f * std::sqrt(0.25f * 0.25f + 0.125f * 0.125f));
    EXPECT_FLOAT_EQ(region.border.height, 50.f);
    EXPECT_EQ(region.angle, 0.f);
}

// Four nested pips of shrinking size and alternating colour, the heart
// turned, and the notice at the bottom.
TEST(CardCenter, AceOfSpades)
{
    const CardCenter ace(ProgramFont(), 12, 3);
    ASSERT_EQ(ace.pips.size(), 5u);
    const struct {
        sf::Uint32 symbol;
        sf::Color color;
        // A factor on the ordinary pip size, halved at each step: heights of 150, 75, 37.5 and
        // 18.75 in this centre. The largest comes first because later children are drawn over
        // earlier ones, so a small pip placed before a large one could be covered.
        float scale;
        float angle;
    } nested[] = {
        {0x2660, sf::Color::Black, 3.f, 0.f},
        {0x2665, sf::Color::White, 1.5f, 180.f},
        {0x2666, sf::Color::Black, 0.75f, 0.f},
        {0x2663, sf::Color::White, 0.375f, 0.f},
    };
    const sf::Vector2f size(100.f, 200.f);
    const float a = std::sqrt(0.25f * 0.25f + 0.125f * 0.125f);
    for (unsigned p = 0; p < 4; ++p) {
        EXPECT_EQ(ace.pips[p].text.getString(), Symbol(nested[p].symbol)) << "pip " << p;
        EXPECT_EQ(ace.pips[p].text.getFillColor(), nested[p].color) << "pip " << p;
        const Region region = ace.GetChildRegion(p + 1, size);
        EXPECT_EQ(Centre(region), sf::Vector2f(50.f, 100.f)) << "pip " << p;
        EXPECT_FLOAT_EQ(region.border.width, nested[p].scale * a * 100.f) << "pip " << p;
        EXPECT_FLOAT_EQ(region.border.height, nested[p].scale * 50.f) << "pip " << p;
        EXPECT_EQ(region.angle, nested[p].angle) << "pip " << p;
    }
    EXPECT_EQ(ace.pips[4].text.getString(), MakerNotice());
    EXPECT_EQ(ace.pips[4].text.getFillColor(), sf::Color::Black);
    // The notice is stored as the fifth pip but gets the whole centre as its border; the align of
    // 7 is what brings it to the bottom.
    EXPECT_EQ(ace.GetChildRegion(5, size), Region({0.f, 0.f, 100.f, 200.f}, 0.f, 7));
}

// The notice at the top and the flag at the bottom; no picture.
TEST(CardCenter, JokerShowsTheNoticeAndTheFlag)
{
    CardCenter joker(ProgramFont(), 13, 1);
    // The three children are the picture's slot, the notice and the flag. The slot stays in the
    // count although the joker has no picture, and flags follow pips in the child order.
    ASSERT_EQ(joker.GetChildCount(), 3u);
    ASSERT_EQ(joker.pips.size(), 1u);
    ASSERT_EQ(joker.flags.size(), 1u);
    EXPECT_EQ(joker.pips[0].text.getString(), MakerNotice());
    EXPECT_EQ(&joker.GetChild(2), &joker.flags[0]);
    // An index past the last child throws here, unlike TexasFlag::GetChild, which answers 7 with
    // the star.
    EXPECT_THROW(joker.GetChild(3), std::out_of_range);
    EXPECT_EQ(joker.picture.name, "");
    const sf::Vector2f size(100.f, 200.f);
    EXPECT_EQ(joker.GetChildRegion(0, size), Region({0.f, 0.f, 100.f, 200.f}, 0.f, 4));
    // The notice starts one unit below the top edge, with align 1 in place of the 7 that the ace
    // of spades uses for its notice.
    EXPECT_EQ(joker.GetChildRegion(1, size), Region({0.f, 1.f, 100.f, 200.f}, 0.f, 1));
    EXPECT_EQ(joker.GetChildRegion(2, size), Region({0.f, 0.f, 100.f, 200.f}, 0.f, 7));
    EXPECT_FALSE(MakerNotice().isEmpty());
    EXPECT_EQ(MakerNotice().find("\n"), sf::String::InvalidPos);
}

TEST(CardCenter, NumberCardsAndAcesHaveNoPicture)
{
    // 0 and 8 are the two ends of the number cards, 12 is the ace.
    for (int value : {0, 8, 12})
        EXPECT_EQ(CardCenter(ProgramFont(), value, 2).picture.name, "");
}

// Court cards in a fresh directory: KC has a picture in the folder, JH none.
class CourtPictures : public ::testing::Test {
protected:
    // The working directory moves into the fresh folder because the cards look for pictures
    // relative to it. The process id in the name keeps test processes running at the same time
    // apart, and remove_all clears what an earlier run with the same id may have left.
    void SetUp() override
    {
        previous = fs::current_path();
        dir = fs::temp_directory_path() / ("vb-court-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / PictureFolder());
        fs::current_path(dir);
        savedExtensions = PictureExtensions();
    }
    // Leaves the directory before deleting it, since some systems refuse to remove the current
    // one, and later tests in this process need the old working directory back.
    void TearDown() override
    {
        PictureExtensions() = savedExtensions;
        fs::current_path(previous);
        fs::remove_all(dir);
    }

    fs::path previous;
    fs::path dir;
    // A copy, not a reference: PictureExtensions() hands out shared state that outlives the test,
    // and TearDown writes this copy back.
    std::vector<std::string> savedExtensions;
};

TEST_F(CourtPictures, PictureWithTwoCornerPips)
{
    // The file has to exist before the card is built, because the constructor already settles
    // whether there is a picture and, with it, corner pips. The image's size and colour are not
    // checked.
    sf::Image image;
    image.create(9, 14, sf::Color::Green);
    ASSERT_TRUE(image.saveToFile((dir / PictureFolder() / "KC.png").string()));
    const CardCenter king(ProgramFont(), 11, 0);
    EXPECT_EQ(king.picture.name, "KC");
    // An empty text marks a picture that was found; a missing one puts its message there, as the
    // next test shows.
    EXPECT_TRUE(king.picture.textBox.text.getString().isEmpty());
    ASSERT_EQ(king.pips.size(), 2u);
    const sf::Vector2f size(100.f, 200.f);
    const Region top = king.GetChildRegion(1, size);
    const Region bottom = king.GetChildRegion(2, size);
    EXPECT_EQ(Centre(top), sf::Vector2f(25.f, 25.f));
    EXPECT_EQ(top.angle, 0.f);
    EXPECT_EQ(Centre(bottom), sf::Vector2f(75.f, 175.f));
    EXPECT_EQ(bottom.angle, 180.f);
    EXPECT_EQ(king.pips[0].text.getString(), Symbol(0x2663));
    EXPECT_EQ(king.GetChildRegion(0, size), Region({0.f, 0.f, 100.f, 200.f}, 0.f, 4));
}

TEST_F(CourtPictures, MissingPictureShowsItsTextAndNoPips)
{
    // Value 9 with suit 2 gives the name JH, as value 11 with suit 0 gives KC.
    const CardCenter jack(ProgramFont(), 9, 2);
    EXPECT_EQ(jack.picture.name, "JH");
    const std::string text = jack.picture.textBox.text.getString();
    // rfind with position 0 can match at the very start alone, so this tests a prefix; what
    // follows it is left open and printed on failure.
    EXPECT_EQ(text.rfind("need one:\nJH.", 0), 0u) << text;
    EXPECT_TRUE(jack.pips.empty());
    EXPECT_EQ(jack.GetChildCount(), 1u);
}

TEST(JokerPip, RingedDiscUnderAStar)
{
    JokerPip pip(JokerColor(2));
    // The region must be set before the radii are read, as they follow from it: 40 / 2 = 20.
    pip.SetRegion(Region({0.f, 0.f, 40.f, 40.f}, 0.f, 12));
    ASSERT_EQ(pip.GetChildCount(), 2u);
    EXPECT_EQ(&pip.GetChild(0), &pip.disc);
    EXPECT_EQ(&pip.GetChild(1), &pip.star);
    EXPECT_EQ(pip.disc.GetShape().getFillColor(), sf::Color::White);
    EXPECT_EQ(pip.disc.GetShape().getOutlineColor(), JokerColor(2));
    // A negative thickness makes SFML draw the outline inwards, so the ring lies between radius 19
    // and 20 and does not spill out of the region.
    EXPECT_EQ(pip.disc.GetShape().getOutlineThickness(), -1.f);
    EXPECT_EQ(pip.star.GetShape().getFillColor(), JokerColor(2));
    EXPECT_EQ(pip.star.GetShape().getOutlineThickness(), 0.f);
    EXPECT_EQ(pip.disc.GetShape().getRadius(), 20.f);
    EXPECT_EQ(pip.star.GetShape().getFirstRadius(), 20.f);

    // Green is not a colour of the pip, so it shows where nothing was drawn. Measured from pixel
    // centres to (20, 20), (20, 37) is about 17.5 away and so inside the ring, (0, 20) about 19.5
    // and so on it, and (1, 1) about 26 and so outside.
    const sf::Image image = RenderToImage(pip, {40, 40}, sf::Color::Green);
    EXPECT_EQ(image.getPixel(20, 20), JokerColor(2));    // the star's middle
    EXPECT_EQ(image.getPixel(20, 37), sf::Color::White); // between two tips
    EXPECT_EQ(image.getPixel(0, 20), JokerColor(2));     // the ring
    EXPECT_EQ(image.getPixel(1, 1), sf::Color::Green);   // outside the disc
}

TEST(TexasFlag, WideTallAndSquareForms)
{
    const TexasFlag flag;
    // The flag is 3 long to 2 high; the band takes a third of the length, the stripes the rest,
    // and the star's border three quarters of the band, centred: 75 + (50 - 37.5) / 2 = 81.25. The
    // tall borders are the wide ones with x and y swapped, not a rotation: a clockwise quarter
    // turn would put white on the right. The square gives 120 by 80 with 20 free above and below.
    const struct {
        sf::Vector2f size;
        Region red, white, blue, star;
    } cases[] = {
        // 300 x 100: 150 by 100, 75 free on each side, the band on the left.
        {{300.f, 100.f},
         Region({125.f, 50.f, 100.f, 50.f}, 0.f, 12),
         Region({125.f, 0.f, 100.f, 50.f}, 0.f, 12),
         Region({75.f, 0.f, 50.f, 100.f}, 0.f, 12),
         Region({81.25f, 0.f, 37.5f, 100.f}, 0.f, 4)},
        // 100 x 300: upright, the band on top, white left, red right.
        {{100.f, 300.f},
         Region({50.f, 125.f, 50.f, 100.f}, 0.f, 12),
         Region({0.f, 125.f, 50.f, 100.f}, 0.f, 12),
         Region({0.f, 75.f, 100.f, 50.f}, 0.f, 12),
         Region({0.f, 81.25f, 100.f, 37.5f}, -90.f, 4)},
        // A square counts as wide: the length is the side.
        {{120.f, 120.f},
         Region({40.f, 60.f, 80.f, 40.f}, 0.f, 12),
         Region({40.f, 20.f, 80.f, 40.f}, 0.f, 12),
         Region({0.f, 20.f, 40.f, 80.f}, 0.f, 12),
         Region({5.f, 20.f, 30.f, 80.f}, 0.f, 4)},
    };
    for (const auto& c : cases) {
        // Child order is red, white, blue, star; the star comes last so that it is drawn over the
        // band.
        EXPECT_EQ(flag.GetChildRegion(0, c.size), c.red);
        EXPECT_EQ(flag.GetChildRegion(1, c.size), c.white);
        EXPECT_EQ(flag.GetChildRegion(2, c.size), c.blue);
        EXPECT_EQ(flag.GetChildRegion(3, c.size), c.star);
    }
}

TEST(TexasFlag, Colours)
{
    TexasFlag flag;
    ASSERT_EQ(flag.GetChildCount(), 4u);
    EXPECT_EQ(&flag.GetChild(3), &flag.star);
    // GetChild does not reject an index past the end: 7 yields the star just as 3 does.
    // GetChildRegion is stricter and asserts on 4.
    EXPECT_EQ(&flag.GetChild(7), &flag.star);
    EXPECT_EQ(flag.redStripe.GetShape().getFillColor(), sf::Color(191, 13, 62, 255));
    EXPECT_EQ(flag.whiteStripe.GetShape().getFillColor(), sf::Color(255, 255, 255, 255));
    EXPECT_EQ(flag.blueBand.GetShape().getFillColor(), sf::Color(10, 49, 97, 255));
    EXPECT_EQ(flag.star.GetShape().getFillColor(), sf::Color::White);
    // The casts give the list one element type, which the braced list needs to be iterated.
    // Without outlines the parts meet edge to edge with no lines between them.
    for (const ShapeBox* part :
         {static_cast<const ShapeBox*>(&flag.redStripe),
          static_cast<const ShapeBox*>(&flag.whiteStripe),
          static_cast<const ShapeBox*>(&flag.blueBand), static_cast<const ShapeBox*>(&flag.star)})
        EXPECT_EQ(part->GetOutlineThickness(), 0.f);
}

TEST(TexasFlagPixels, WideFlagIsCentred)
{
    TexasFlag flag;
    flag.SetRegion(Region({0.f, 0.f, 300.f, 100.f}, 0.f, 12));
    // The flag covers x from 75 to 225. The band ends at 125 and the star's border starts at
    // 81.25, so x = 80 hits the bare band to the left of the star.
    const sf::Image image = RenderToImage(flag, {300, 100}, sf::Color::Green);
    EXPECT_EQ(image.getPixel(30, 50), sf::Color::Green);  // free space on the left
    EXPECT_EQ(image.getPixel(270, 50), sf::Color::Green); // and on the right
    EXPECT_EQ(image.getPixel(80, 90), JokerColor(2));     // the band
    EXPECT_EQ(image.getPixel(100, 50), sf::Color::White); // the star in it
    EXPECT_EQ(image.getPixel(200, 25), sf::Color::White); // upper stripe
    EXPECT_EQ(image.getPixel(200, 75), JokerColor(1));    // lower stripe
}

TEST(TexasFlagPixels, TallFlagStandsUpright)
{
    TexasFlag flag;
    flag.SetRegion(Region({0.f, 0.f, 100.f, 300.f}, 0.f, 12));
    // The sample points are those of the wide flag with x and y swapped, such as (80, 90) becoming
    // (90, 80), which again misses the star.
    const sf::Image image = RenderToImage(flag, {100, 300}, sf::Color::Green);
    EXPECT_EQ(image.getPixel(50, 30), sf::Color::Green);
    EXPECT_EQ(image.getPixel(90, 80), JokerColor(2));     // the band on top
    EXPECT_EQ(image.getPixel(50, 100), sf::Color::White); // the star in it
    EXPECT_EQ(image.getPixel(25, 200), sf::Color::White); // white on the left
    EXPECT_EQ(image.getPixel(75, 200), JokerColor(1));    // red on the right
}

TEST(TexasFlagDeathTest, NoFifthPart)
{
    // The call runs in a child process, and its error output must match the text given. GoogleTest
    // runs suites whose names end in DeathTest ahead of the others.
    const TexasFlag flag;
    EXPECT_DEATH(flag.GetChildRegion(4, {300.f, 100.f}), "Assertion failed: 0, file CardCenter");
}

} // namespace
