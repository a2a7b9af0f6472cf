// The card: its texts and colours, the face and back layouts, the highlight,
// and the gestures of a card that may not be played.

#include "cards/Card.h"

#include "support/Printers.h"
#include "support/Gestures.h"
#include "support/Render.h"

#include <gtest/gtest.h>

namespace {

// Builds cards straight from a value, a suit, a style and a face-up flag, then compares their
// children, colours, layout and gestures with fixed expectations. Value 13 makes a joker, and its
// suit argument then picks the variant. Layout is checked either by asking GetChildRegion about a
// size, which needs no placed card, or by calling SetRegion first and reading what it left in the
// children, which rendering and hit tests also rely on. The styles are read as pattern colour,
// ground colour, columns and rows, so greenBack is green on blue in one column of two cells.
const CardStyle greenBack{4, 3, 1, 2};
const CardStyle redBack{2, 3, 1, 2};

// The sf::Uint32 parameter picks sf::String's UTF-32 constructor; a bare int literal such as
// 0x263A would be ambiguous between its character constructors.
sf::String Symbol(sf::Uint32 code)
{
    return sf::String(code);
}

// SFML returns UTF-8 as a string of unsigned bytes, so they are copied one by one into a
// std::string, which compares with plain literals and prints in a failed expectation.
std::string Utf8(const sf::String& s)
{
    const auto bytes = s.toUtf8();
    return std::string(bytes.begin(), bytes.end());
}

TEST(CardStyle, ColourCodesByTheirLowestThreeBits)
{
    // Codes past 7 and below 0 show the masking: 10 is binary 1010, whose low bits 010 make 2,
    // red; -8 ends in 000 and gives black. Code 5 is left out because it stops the program.
    const struct {
        int code;
        sf::Color color;
    } cases[] = {
        {0, sf::Color::Black},  {1, sf::Color::White},  {2, sf::Color::Red},
        {3, sf::Color::Blue},   {4, sf::Color::Green},  {6, sf::Color::Magenta},
        {7, sf::Color::Cyan},   {10, sf::Color::Red},   {11, sf::Color::Blue},
        {-8, sf::Color::Black}, {12, sf::Color::Green},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StyleColor(c.code), c.color) << "code " << c.code;
}

TEST(CardStyleDeathTest, CodeFiveHasNoColour)
{
    // EXPECT_DEATH runs the call in a child process and matches the child's error output, so the
    // test itself survives to try the second code.
    EXPECT_DEATH(StyleColor(5), "Assertion failed: 0, file CardStyle");
    // 13 is binary 1101, and its low three bits 101 are 5 again, so the masked code ends in the
    // same assertion.
    EXPECT_DEATH(StyleColor(13), "Assertion failed: 0, file CardStyle");
}

TEST(CardStyle, JokerColours)
{
    EXPECT_EQ(JokerColor(0), sf::Color(0, 0, 0, 255));
    EXPECT_EQ(JokerColor(1), sf::Color(191, 13, 62, 255));
    EXPECT_EQ(JokerColor(2), sf::Color(10, 49, 97, 255));
    // Only 1 and 2 have colours of their own here; 3 and -1 get the same black as variant 0 and do
    // not wrap round to another variant.
    EXPECT_EQ(JokerColor(3), sf::Color(0, 0, 0, 255));
    EXPECT_EQ(JokerColor(-1), sf::Color(0, 0, 0, 255));
}

TEST(CardTexts, ValueAndSuitTexts)
{
    // A value is the rank less two, so 0 is the two and 7 the nine. The ten is spelt with a small
    // letter L before the zero, and a literal with the digit one would fail. Value 13 is the
    // joker's symbol.
    const struct {
        int value;
        sf::String text;
    } values[] = {{0, "2"},  {7, "9"},  {8, "l0"}, {9, "J"},
                  {10, "Q"}, {11, "K"}, {12, "A"}, {13, Symbol(0x263A)}};
    for (const auto& c : values)
        EXPECT_EQ(Utf8(ValueText(c.value)), Utf8(c.text)) << "value " << c.value;

    // The suit numbers run clubs, diamonds, hearts, spades, which is also the order the cards
    // below are built with.
    EXPECT_EQ(SuitText(0), Symbol(0x2663));
    EXPECT_EQ(SuitText(1), Symbol(0x2666));
    EXPECT_EQ(SuitText(2), Symbol(0x2665));
    EXPECT_EQ(SuitText(3), Symbol(0x2660));
    // Suit 4 stands for the joker's column: a line break after each letter but the last makes five
    // lines of one letter.
    EXPECT_EQ(Utf8(SuitText(4)), "J\nO\nK\nE\nR");
}

TEST(Card, FaceLabelsTextsAndColours)
{
    const struct {
        int value;
        int suit;
        std::string valueText;
        sf::String suitText;
        sf::Color color;
    } cases[] = {
        {8, 0, "l0", Symbol(0x2663), sf::Color::Black},
        {0, 1, "2", Symbol(0x2666), sf::Color(255, 0, 0)},
        {11, 2, "K", Symbol(0x2665), sf::Color(255, 0, 0)},
        {12, 3, "A", Symbol(0x2660), sf::Color::Black},
    };
    for (const auto& c : cases) {
        const Card card(ProgramFont(), c.value, c.suit, greenBack, true);
        // This one is an ASSERT because the lines below index the labels up to 3. Labels 0 and 1
        // carry the value, 2 and 3 the suit.
        ASSERT_EQ(card.labels.size(), 4u);
        EXPECT_EQ(Utf8(card.labels[0].GetString()), c.valueText);
        EXPECT_EQ(Utf8(card.labels[1].GetString()), c.valueText);
        EXPECT_EQ(card.labels[2].GetString(), c.suitText);
        EXPECT_EQ(card.labels[3].GetString(), c.suitText);
        for (const TextLineBox& label : card.labels)
            EXPECT_EQ(label.GetLine(0).text.getFillColor(), c.color);
        EXPECT_TRUE(card.jokerPips.empty());
        EXPECT_TRUE(card.IsEqual(c.value, c.suit));
        // The modulo keeps the other suit within 0 to 3, so spades (3) are compared with clubs
        // (0). The value still matches, which shows that IsEqual needs both parts to agree.
        EXPECT_FALSE(card.IsEqual(c.value, (c.suit + 1) % 4));
    }
}

TEST(Card, FaceUpChildrenAreTheCornersAndTheCentre)
{
    Card card(ProgramFont(), 8, 2, greenBack, true);
    ASSERT_EQ(card.GetChildCount(), 5u);
    // Addresses are compared, so a child must be the card's own member and not an equal copy; the
    // four labels come first and the centre last.
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(&card.GetChild(i), &card.labels[i]);
    EXPECT_EQ(&card.GetChild(4), &card.centre);
}

// A joker shows its pips in the value corners and "JOKER" down the suit
// corners, all in its colour; its value labels exist but are not shown.
TEST(Card, JokerChildren)
{
    for (int variant = 0; variant < 3; ++variant) {
        Card card(ProgramFont(), 13, variant, greenBack, true);
        // The count is the same as for an ordinary face, because the two pips take the places of
        // the two value labels.
        ASSERT_EQ(card.GetChildCount(), 5u);
        ASSERT_EQ(card.jokerPips.size(), 2u);
        EXPECT_EQ(&card.GetChild(0), &card.jokerPips[0]);
        EXPECT_EQ(&card.GetChild(1), &card.jokerPips[1]);
        EXPECT_EQ(&card.GetChild(2), &card.labels[2]);
        EXPECT_EQ(&card.GetChild(3), &card.labels[3]);
        EXPECT_EQ(&card.GetChild(4), &card.centre);
        // Each pip is sampled on one part: the first by the fill of its star, the second by the
        // outline of its disc.
        EXPECT_EQ(card.jokerPips[0].star.GetShape().getFillColor(), JokerColor(variant));
        EXPECT_EQ(card.jokerPips[1].disc.GetShape().getOutlineColor(), JokerColor(variant));
        EXPECT_EQ(Utf8(card.labels[0].GetString()), Utf8(Symbol(0x263A)));
        EXPECT_EQ(Utf8(card.labels[2].GetString()), "J\nO\nK\nE\nR");
        // Five lines, one a letter, so index 4 on the next line is the last of them, the R.
        EXPECT_EQ(card.labels[3].GetLineCount(), 5u);
        EXPECT_EQ(card.labels[2].GetLine(4).text.getFillColor(), JokerColor(variant));
    }
}

// The joker's column is spaced at 0.9 of the character size, so its five
// rows are 0.9 apart where an ordinary label's would be 1.
TEST(Card, JokerColumnIsSpacedTighter)
{
    Card card(ProgramFont(), 13, 1, greenBack, true);
    // The card must be laid out before the measurements below, as they read the label's character
    // size and its last size.
    card.SetRegion(Region({0.f, 0.f, 180.f, 280.f}, 0.f, 12));
    const TextLineBox& column = card.labels[2];
    const float size = static_cast<float>(column.GetLine(0).text.getCharacterSize());
    const Region row4 = column.GetChildRegion(4, column.getLastSize());
    // Row 4 has four rows above it, so its top is 4 * 0.9 = 3.6 character sizes; ordinary spacing
    // would put it at 4.
    EXPECT_FLOAT_EQ(row4.border.top, 4 * 0.9f * size);
    EXPECT_FLOAT_EQ(row4.border.height, 0.9f * size);
}

// W = 80, H = 120, so the unit d is 20.
TEST(Card, FaceLayout)
{
    // Neither card is ever given a region: the expected places depend on the size passed to
    // GetChildRegion alone.
    const Card ten(ProgramFont(), 8, 1, greenBack, true);
    const Card joker(ProgramFont(), 13, 0, greenBack, true);
    const sf::Vector2f size(80.f, 120.f);
    // Corner boxes are inset by 2 in cells of 20, leaving 16. The lower right value starts at 80 -
    // 20 + 2 = 62 and 120 - 20 + 2 = 102, turned by 180 degrees. The centre drops one unit on each
    // side: 80 - 40 by 120 - 40. A joker's column spans three units, 60 - 4 = 56 high, so the
    // turned one starts at 120 - 20 - 60 + 2 = 42.
    const struct {
        const Card& card;
        unsigned child;
        Region region;
    } cases[] = {
        {ten, 0, Region({2.f, 2.f, 16.f, 16.f}, 0.f, 4)},
        {ten, 1, Region({62.f, 102.f, 16.f, 16.f}, 180.f, 4)},
        {ten, 2, Region({2.f, 22.f, 16.f, 16.f}, 0.f, 4)},
        {ten, 3, Region({62.f, 82.f, 16.f, 16.f}, 180.f, 4)},
        {ten, 4, Region({20.f, 20.f, 40.f, 80.f}, 0.f, 12)},
        {joker, 0, Region({2.f, 2.f, 16.f, 16.f}, 0.f, 4)},
        {joker, 1, Region({62.f, 102.f, 16.f, 16.f}, 180.f, 4)},
        {joker, 2, Region({2.f, 22.f, 16.f, 56.f}, 0.f, 4)},
        {joker, 3, Region({62.f, 42.f, 16.f, 56.f}, 180.f, 4)},
        {joker, 4, Region({20.f, 20.f, 40.f, 80.f}, 0.f, 12)},
    };
    for (const auto& c : cases) {
        const Region r = c.card.GetChildRegion(c.child, size);
        // The rectangle is compared field by field with a float tolerance, while angle and
        // alignment must match exactly.
        EXPECT_FLOAT_EQ(r.border.left, c.region.border.left) << "child " << c.child;
        EXPECT_FLOAT_EQ(r.border.top, c.region.border.top) << "child " << c.child;
        EXPECT_FLOAT_EQ(r.border.width, c.region.border.width) << "child " << c.child;
        EXPECT_FLOAT_EQ(r.border.height, c.region.border.height) << "child " << c.child;
        EXPECT_EQ(r.angle, c.region.angle) << "child " << c.child;
        EXPECT_EQ(r.align, c.region.align) << "child " << c.child;
    }
}

// Style {2, 3, 1, 2}: two pattern characters, one above the other, red on blue.
TEST(Card, BackShowsThePatternGrid)
{
    Card card(ProgramFont(), 5, 2, redBack, false);
    ASSERT_EQ(card.GetChildCount(), 2u);
    EXPECT_EQ(&card.GetChild(1), &card.backCells[1]);
    EXPECT_EQ(card.GetShape().getFillColor(), sf::Color::Blue);
    for (const TextBox& cell : card.backCells) {
        EXPECT_EQ(cell.text.getFillColor(), sf::Color::Red);
        EXPECT_EQ(cell.text.getString(), Symbol(0x058E));
    }
    const sf::Vector2f size(80.f, 120.f);
    // One column and two rows make cells of 80 by 60. A tenth is left free on each side, giving 8,
    // 6, 64 and 48; the second cell starts at 60 + 6 = 66.
    EXPECT_EQ(card.GetChildRegion(0, size), Region({8.f, 6.f, 64.f, 48.f}, 0.f, 4));
    EXPECT_EQ(card.GetChildRegion(1, size), Region({8.f, 66.f, 64.f, 48.f}, 0.f, 4));

    // Three columns by two rows give six cells. At 90 by 120 each is 30 by 60, so the last one, in
    // the third column and second row, starts at 60 + 3 = 63 and 60 + 6 = 66.
    const Card wide(ProgramFont(), 5, 2, CardStyle{0, 3, 3, 2}, false);
    ASSERT_EQ(wide.GetChildCount(), 6u);
    const Region last = wide.GetChildRegion(5, {90.f, 120.f});
    EXPECT_FLOAT_EQ(last.border.left, 63.f);
    EXPECT_FLOAT_EQ(last.border.top, 66.f);
}

TEST(Card, TurningOverSwitchesTheChildren)
{
    Card card(ProgramFont(), 3, 3, greenBack, false);
    card.SetRegion(Region({0.f, 0.f, 90.f, 140.f}, 0.f, 12));
    EXPECT_EQ(card.GetChildCount(), 2u);
    // Assigning the flag neither repaints nor lays out anything. Unhighlight then fills the card
    // with the normal colour of the side now showing, and ResetRegion places the children of that
    // side within the region set earlier.
    card.faceUp = true;
    card.Unhighlight();
    card.ResetRegion();
    EXPECT_EQ(card.GetChildCount(), 5u);
    EXPECT_EQ(card.GetShape().getFillColor(), sf::Color::White);
    // The outline takes 1 on each side, so 90 by 140 leaves 88 by 138. The unit is 88 / 4 = 22,
    // and two units off each dimension give a centre of 44 by 94.
    EXPECT_EQ(card.centre.getLastSize(), sf::Vector2f(88.f / 2.f, 138.f - 88.f / 2.f));
}

TEST(Card, HighlightColoursCardAndCentre)
{
    // The normal fill depends on the side: white for a face, the style's ground colour (3, blue)
    // for a back.
    const struct {
        bool faceUp;
        sf::Color normal;
    } cases[] = {{true, sf::Color::White}, {false, sf::Color::Blue}};
    for (const auto& c : cases) {
        Card card(ProgramFont(), 4, 0, greenBack, c.faceUp);
        card.Highlight();
        EXPECT_EQ(card.GetShape().getFillColor(), sf::Color::Yellow);
        // The centre is coloured on a face-down card too, although it is not among the children
        // there, and it goes back to white whichever side shows.
        EXPECT_EQ(card.centre.GetShape().getFillColor(), sf::Color::Yellow);
        EXPECT_TRUE(card.IsHighlighted());
        card.Unhighlight();
        EXPECT_EQ(card.GetShape().getFillColor(), c.normal);
        EXPECT_EQ(card.centre.GetShape().getFillColor(), sf::Color::White);
        EXPECT_FALSE(card.IsHighlighted());
    }
}

// The two of clubs has nothing in the middle of its face, so the centre
// pixel is the centre rectangle's fill.
TEST(CardPixels, HighlightedCardIsYellowAtItsCentre)
{
    Card card(ProgramFont(), 0, 0, greenBack, true);
    card.SetRegion(Region({0.f, 0.f, 90.f, 140.f}, 0.f, 12));
    // Checked before highlighting, so the yellow found later at the same pixel must come from
    // Highlight. The image has the card's size, which makes pixel and card coordinates the same.
    EXPECT_EQ(RenderToImage(card, {90, 140}).getPixel(45, 70), sf::Color::White);
    card.Highlight();
    const sf::Image image = RenderToImage(card, {90, 140});
    EXPECT_EQ(image.getPixel(45, 70), sf::Color::Yellow);
    // Row 5 lies above the centre rectangle, which starts about 23 down, so this pixel shows the
    // card's own fill and proves that both shapes turned yellow.
    EXPECT_EQ(image.getPixel(45, 5), sf::Color::Yellow);
    EXPECT_EQ(image.getPixel(0, 70), sf::Color::Black); // the outline stays
}

TEST(CardPixels, BackIsBlueBetweenItsCells)
{
    Card card(ProgramFont(), 0, 0, greenBack, false);
    card.SetRegion(Region({0.f, 0.f, 90.f, 140.f}, 0.f, 12));
    const sf::Image image = RenderToImage(card, {90, 140});
    // Inside the outline each cell's row is 69 high with a tenth free at both ends. The first cell
    // ends near 63 and the second starts near 77, so row 70 is in the gap; column 4 is left of
    // both, which start near 10.
    EXPECT_EQ(image.getPixel(45, 70), sf::Color::Blue);
    EXPECT_EQ(image.getPixel(4, 35), sf::Color::Blue);
}

// No card lies in a hand yet, so none may be played: every gesture leaves
// or restores the normal colours and the press, drag and release are refused.
TEST(Card, CardOutsideAHandRefusesEveryGesture)
{
    Card card(ProgramFont(), 9, 1, greenBack, true);
    EXPECT_FALSE(card.IsSelectable());
    EXPECT_EQ(card.GetCursor(0, {5.f, 5.f}), sf::Cursor::NotAllowed);

    // The first callback turns the card yellow, which gives a gesture something to undo; the
    // second checks that card and centre are white again and names the gesture if they are not.
    ExpectEveryGestureRefused(
        card, "Deck", [&] { card.Highlight(); },
        [&](const std::string& gesture) {
            EXPECT_EQ(card.GetShape().getFillColor(), sf::Color::White) << gesture;
            EXPECT_EQ(card.centre.GetShape().getFillColor(), sf::Color::White) << gesture;
        });
}

TEST(Card, AnswersForItsWholeArea)
{
    Card card(ProgramFont(), 9, 1, greenBack, true);
    card.SetRegion(Region({0.f, 0.f, 90.f, 140.f}, 0.f, 12));
    // This card is never placed, as it serves only as a search target that does not match.
    Card other(ProgramFont(), 9, 2, greenBack, true);
    sf::Vector2f local;
    EXPECT_EQ(card.FindItem({45.f, 70.f}, local, nullptr), &card);
    EXPECT_EQ(local, sf::Vector2f(45.f, 70.f));
    // The last argument narrows the search to one item, and null accepts whatever is hit. The card
    // answers for its children, so asking for its centre finds nothing even though the point lies
    // on it, and noPos hits nothing at all.
    EXPECT_EQ(card.FindItem({45.f, 70.f}, local, &card), &card);
    EXPECT_EQ(card.FindItem({45.f, 70.f}, local, &other), nullptr);
    EXPECT_EQ(card.FindItem({45.f, 70.f}, local, &card.centre), nullptr);
    EXPECT_EQ(card.FindItem(noPos, local, nullptr), nullptr);
}

// The release's action reaches a card only while its deal lets it be played;
// a card without a deal that got there anyway stops the program.
class ClickedCard : public Card {
public:
    using Card::Card;
    using Card::Click;
};

TEST(CardDeathTest, CardOutsideAHandHasNoDealToPlayTo)
{
    // The derived class makes Click callable from here, which skips the checks a real press and
    // release would go through. The card has no player, so the assertion is reached.
    ClickedCard card(ProgramFont(), 9, 1, greenBack, true);
    EXPECT_DEATH(card.Click(), "Assertion failed: player != nullptr, file Card");
}

} // namespace
