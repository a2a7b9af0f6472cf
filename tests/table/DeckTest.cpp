// The deck: its cards in the order of the pack it shows, the states with
// their captions, the shuffled orders the game gives it, the checks, the
// gestures of a deck without a table, and the pile that keeps its edge down
// on the screen.

#include "table/Deck.h"

#include "model/Shuffle.h"
#include "support/Printers.h"
#include "support/Gestures.h"
#include "support/Render.h"

#include <SFML/Graphics/Transform.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <stdexcept>

namespace {

const CardStyle greenBack{4, 3, 1, 2};
const CardStyle redBack{2, 3, 1, 2};

// A new pack of `dealer`: the 52 cards in id order.
Pack FreshPack(int dealer, int state = STATE_CREATED)
{
    Pack pack;
    pack.dealer = dealer;
    pack.state = static_cast<DeckState>(state);
    std::iota(pack.order.begin(), pack.order.end(), CardId{0});
    return pack;
}

Deck NewDeck(int dealer = 0, const CardStyle& style = greenBack)
{
    return Deck(nullptr, &ProgramFont(), FreshPack(dealer), style);
}

// The pack the deck shows now.
Pack PackOf(const Deck& deck)
{
    Pack pack;
    pack.dealer = deck.dealer;
    pack.state = static_cast<DeckState>(deck.state);
    for (unsigned k = 0; k < cardsPerDeck; ++k)
        pack.order[k] = MakeCardId(deck.cards[k].value, deck.cards[k].suit);
    return pack;
}

// The deck shows its pack as it is, in `state`.
void ShowState(Deck& deck, int state)
{
    Pack pack = PackOf(deck);
    pack.state = static_cast<DeckState>(state);
    deck.ShowPack(pack);
}

std::string Caption(const Deck& deck)
{
    return deck.view.labelBox.text.getString();
}

// Position of each card by its index in a fresh deck (4 * value + suit; the
// jokers 52 + variant).
std::vector<int> Identities(const Deck& deck)
{
    std::vector<int> ids;
    for (const Card& c : deck.cards)
        ids.push_back(c.IsJoker() ? 52 + c.suit : 4 * c.value + c.suit);
    return ids;
}

// The identities of a deck showing `pack`: its order, then the three jokers.
std::vector<int> Identities(const Pack& pack)
{
    std::vector<int> ids(pack.order.begin(), pack.order.end());
    for (int variant = 0; variant < static_cast<int>(jokersPerDeck); ++variant)
        ids.push_back(52 + variant);
    return ids;
}

TEST(Deck, NewDeckInOrder)
{
    const Deck deck = NewDeck(2, redBack);
    ASSERT_EQ(deck.cards.size(), 55u);
    EXPECT_EQ(deck.state, STATE_CREATED);
    EXPECT_EQ(deck.dealer, 2);
    EXPECT_EQ(deck.style, redBack);
    EXPECT_TRUE(deck.cards[0].IsEqual(0, 0));   // two of clubs
    EXPECT_TRUE(deck.cards[1].IsEqual(0, 1));   // two of diamonds
    EXPECT_TRUE(deck.cards[3].IsEqual(0, 3));   // two of spades
    EXPECT_TRUE(deck.cards[4].IsEqual(1, 0));   // three of clubs
    EXPECT_TRUE(deck.cards[34].IsEqual(8, 2));  // ten of hearts
    EXPECT_TRUE(deck.cards[51].IsEqual(12, 3)); // ace of spades
    for (int variant = 0; variant < 3; ++variant)
        EXPECT_TRUE(deck.cards[52 + variant].IsEqual(13, variant));
    for (const Card& c : deck.cards) {
        EXPECT_FALSE(c.faceUp);
        EXPECT_EQ(c.style, redBack);
        EXPECT_EQ(c.player, nullptr);
    }
    std::vector<int> expected(55);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(Identities(deck), expected);
}

TEST(Deck, StatesWithTheirLabelsAndHints)
{
    const struct {
        int state;
        std::string label;
        std::string hint;
        unsigned children;
    } cases[] = {
        {STATE_CREATED, "New\nDeck", "click to\nshuffle", 1},
        {STATE_SHUFFLED, "Shuffled", "click to\nrequest cut", 1},
        {STATE_REQUESTED_CUT, "Cut\nRequested", "click\nto cut", 1},
        {STATE_ACCEPTED_CUT, "Cut\nDone", "click\nto deal", 1},
        {STATE_DEALT, "Deck", "Deck", 0},
        {STATE_BID, "Deck", "Deck", 0},
        {STATE_PLAYED, "Deck", "Deck", 0},
    };
    Deck deck = NewDeck();
    for (const auto& c : cases) {
        ShowState(deck, c.state);
        EXPECT_EQ(deck.state, c.state);
        EXPECT_EQ(deck.view.label, c.label);
        EXPECT_EQ(deck.view.hint, c.hint);
        EXPECT_EQ(DeckLabel(c.state), c.label);
        EXPECT_EQ(DeckHint(c.state), c.hint);
        EXPECT_EQ(Caption(deck), c.label) << "state " << c.state;
        EXPECT_EQ(deck.GetChildCount(), c.children) << "state " << c.state;
    }
    // Undo takes a pack back to earlier states: each shows its caption again.
    for (auto c = std::rbegin(cases); c != std::rend(cases); ++c) {
        ShowState(deck, c->state);
        EXPECT_EQ(Caption(deck), c->label) << "back to state " << c->state;
        EXPECT_EQ(deck.view.hint, c->hint) << "back to state " << c->state;
        EXPECT_EQ(deck.GetChildCount(), c->children) << "back to state " << c->state;
    }
}

// Under a hovering pointer the state change shows the new hint at once and
// only stores the label.
TEST(Deck, StateChangeUnderThePointerShowsTheHint)
{
    Deck deck = NewDeck();
    ShowState(deck, STATE_SHUFFLED);
    deck.view.Highlight();
    EXPECT_EQ(Caption(deck), "click to\nrequest cut");
    ShowState(deck, STATE_REQUESTED_CUT);
    EXPECT_EQ(Caption(deck), "click\nto cut");
    EXPECT_EQ(deck.view.label, "Cut\nRequested");
    deck.view.Unhighlight();
    EXPECT_EQ(Caption(deck), "Cut\nRequested");
}

// A pack made anew lies in id order; the deck that showed it cut (its cards
// turned up by a deal) shows it in that order with every card face down.
TEST(Deck, CreatingAgainRebuildsTheOrder)
{
    std::srand(11);
    Pack pack = FreshPack(0, STATE_ACCEPTED_CUT);
    std::vector<CardId> shuffled(pack.order.begin(), pack.order.end());
    ShuffleCards(shuffled);
    std::copy(shuffled.begin(), shuffled.end(), pack.order.begin());
    Deck deck(nullptr, &ProgramFont(), pack, greenBack);
    ASSERT_EQ(Identities(deck), Identities(pack));
    deck.cards[7].faceUp = true;
    deck.ShowPack(FreshPack(0));
    std::vector<int> expected(55);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(Identities(deck), expected);
    unsigned faceUp = 0;
    for (const Card& c : deck.cards)
        faceUp += c.faceUp ? 1u : 0u;
    EXPECT_EQ(faceUp, 0u);
    EXPECT_EQ(Caption(deck), "New\nDeck");
    deck.Check();
}

// The shuffle the game gives a pack is the fair one: the same draws give the
// same order as shuffling plain numbers. The deck shows that order, the
// jokers stay behind, and every card is there once.
TEST(Deck, ShuffleIsTheFairShuffleOfTheFiftyTwo)
{
    for (unsigned seed : {1u, 2u, 12345u}) {
        std::srand(seed);
        const Game game; // shuffles North's pack first, then East's
        Pack pack = game.GetEvening().packs[0];
        pack.state = STATE_SHUFFLED;
        Deck deck = NewDeck(pack.dealer);
        deck.ShowPack(pack);

        std::vector<int> numbers(55);
        std::iota(numbers.begin(), numbers.end(), 0);
        std::srand(seed);
        ShuffleCards(numbers);
        EXPECT_EQ(Identities(deck), numbers) << "seed " << seed;

        std::vector<int> ids = Identities(deck);
        EXPECT_EQ(std::vector<int>(ids.begin() + 52, ids.end()), (std::vector<int>{52, 53, 54}));
        std::sort(ids.begin(), ids.begin() + 52);
        for (int i = 0; i < 52; ++i)
            EXPECT_EQ(ids[static_cast<unsigned>(i)], i);
        EXPECT_EQ(Caption(deck), "Shuffled");
        deck.Check();
    }
}

// Pack after pack shuffled by the game: the deck keeps its own 55 cards, in
// the order of each pack it is shown.
TEST(Deck, RepeatedShufflesKeepAPermutation)
{
    std::srand(99);
    Game game;
    Command end;
    end.kind = CMD_END_DEAL;
    Deck deck = NewDeck();
    std::vector<int> previous = Identities(deck);
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(game.Apply(end));
        Pack pack = game.GetEvening().packs[1]; // new and shuffled
        pack.dealer = deck.dealer;
        deck.ShowPack(pack);
        std::vector<int> ids = Identities(deck);
        EXPECT_EQ(ids, Identities(pack));
        EXPECT_NE(ids, previous); // a repeat is a 1 in 52! chance
        previous = ids;
        EXPECT_EQ(ids[52], 52);
        EXPECT_EQ(ids[53], 53);
        EXPECT_EQ(ids[54], 54);
        std::sort(ids.begin(), ids.end());
        for (int i = 0; i < 55; ++i)
            EXPECT_EQ(ids[static_cast<unsigned>(i)], i);
        deck.Check();
    }
}

// The deck shows any state of its own pack (undo goes back as well as
// forward); a pack it cannot show stops the program or is refused.
TEST(DeckDeathTest, APackTheDeckCannotShowStops)
{
    EXPECT_DEATH(
        {
            Deck deck = NewDeck(0);
            deck.ShowPack(FreshPack(1, STATE_SHUFFLED));
        },
        "Assertion failed: pack.dealer == dealer, file Deck");
    EXPECT_DEATH(
        {
            Deck deck = NewDeck(0);
            Pack twice = FreshPack(0, STATE_SHUFFLED);
            twice.order[5] = twice.order[4];
            deck.ShowPack(twice);
        },
        "Assertion failed: j < cardsPerDeck, file Deck");
    EXPECT_THROW(DeckLabel(STATE_PLAYED + 1), std::out_of_range);
    EXPECT_THROW(DeckHint(STATE_PLAYED + 1), std::out_of_range);
    Deck deck = NewDeck(0);
    EXPECT_THROW(deck.ShowPack(FreshPack(0, STATE_PLAYED + 1)), std::out_of_range);
}

TEST(DeckDeathTest, MakingADeckNeedsAFont)
{
    EXPECT_DEATH(Deck(nullptr, nullptr, FreshPack(0), greenBack),
                 "Assertion failed: font != 0, file Deck");
}

TEST(DeckDeathTest, CheckFindsBrokenLinks)
{
    EXPECT_DEATH(
        {
            Deck deck = NewDeck();
            Deck other = NewDeck();
            deck.view.myDeck = &other;
            deck.Check();
        },
        "Assertion failed: &view.getDeck\\(\\) == this, file Deck");
    EXPECT_DEATH(
        {
            Deck deck = NewDeck();
            deck.cards.clear();
            deck.view.Check();
        },
        "Assertion failed: !myDeck->cards.empty\\(\\), file Deck");
    EXPECT_DEATH(
        {
            Deck deck = NewDeck();
            deck.getTable();
        },
        "Assertion failed: myTable != 0, file Deck");
}

// Without a table a click would do nothing: the deck shows the not-allowed
// cursor, keeps its normal look and refuses press, drag and release.
TEST(Deck, DeckWithoutTableRefusesEveryGesture)
{
    Deck deck = NewDeck();
    ShowState(deck, STATE_SHUFFLED);
    EXPECT_FALSE(deck.IsSelectable());
    EXPECT_EQ(deck.GetCursor(0, {5.f, 5.f}), sf::Cursor::NotAllowed);
    ExpectEveryGestureRefused(
        deck, "Deck", [&] { deck.view.Highlight(); },
        [&](const std::string& gesture) {
            EXPECT_FALSE(deck.view.GetCard().IsHighlighted()) << gesture;
            EXPECT_EQ(Caption(deck), "Shuffled") << gesture;
            EXPECT_EQ(deck.view.labelBox.text.getFillColor(), sf::Color::White) << gesture;
            EXPECT_EQ(deck.state, STATE_SHUFFLED) << gesture;
        });
}

TEST(Deck, AnswersForItsWholeArea)
{
    Deck deck = NewDeck();
    deck.SetRegion(Region({10.f, 10.f, 140.f, 250.f}, 0.f, 12));
    sf::Vector2f local;
    EXPECT_EQ(deck.FindItem({70.f, 100.f}, local, nullptr), &deck);
    EXPECT_EQ(local, sf::Vector2f(70.f, 100.f));
    EXPECT_EQ(deck.FindItem({70.f, 100.f}, local, &deck.view), nullptr);
    EXPECT_EQ(deck.FindItem(noPos, local, &deck), nullptr);
}

TEST(DeckView, HighlightAndUnhighlight)
{
    Deck deck = NewDeck();
    ShowState(deck, STATE_SHUFFLED);
    DeckView& view = deck.view;
    ASSERT_EQ(view.GetChildCount(), 2u);
    EXPECT_EQ(&view.GetChild(0), &deck.cards[0]);
    EXPECT_EQ(&view.GetChild(1), &view.labelBox);

    view.Highlight();
    EXPECT_EQ(deck.cards[0].GetShape().getFillColor(), sf::Color::Yellow);
    EXPECT_EQ(deck.cards[0].centre.GetShape().getFillColor(), sf::Color::Yellow);
    EXPECT_EQ(Caption(deck), "click to\nrequest cut");
    EXPECT_EQ(view.labelBox.text.getFillColor(), sf::Color::Black);

    view.Unhighlight();
    EXPECT_EQ(deck.cards[0].GetShape().getFillColor(), sf::Color::Blue);
    EXPECT_EQ(deck.cards[0].centre.GetShape().getFillColor(), sf::Color::White);
    EXPECT_EQ(Caption(deck), "Shuffled");
    EXPECT_EQ(view.labelBox.text.getFillColor(), sf::Color::White);
}

// The pile's depth turns with the deck, so that on the screen its edge
// points straight down; the caption is turned back to stay level.
TEST(DeckView, PileEdgeDownAndCaptionLevelAtEveryAngle)
{
    for (float angle : {0.f, 45.f, -45.f}) {
        Deck deck = NewDeck();
        ShowState(deck, STATE_SHUFFLED);
        deck.SetRegion(Region({100.f, 100.f, 300.f, 300.f}, angle, 4));
        EXPECT_EQ(deck.view.GetDepthAngle(), angle);
        const Region caption = deck.view.GetChildRegion(1, {90.f, 140.f});
        EXPECT_EQ(caption.angle, -angle);
        EXPECT_EQ(caption.align, 4);
        EXPECT_EQ(deck.view.GetChildRegion(0, {90.f, 140.f}),
                  Region({0.f, 0.f, 90.f, 140.f}, 0.f, 4));

        const sf::Vector2f offset = deck.view.GetCube().offset;
        const sf::Vector2f onScreen = sf::Transform().rotate(angle).transformPoint(offset);
        EXPECT_NEAR(onScreen.x, 0.f, 1e-3f) << "angle " << angle;
        EXPECT_GT(onScreen.y, 10.f) << "angle " << angle;
        // The caption's turn and the deck's cancel out.
        const float level = std::fmod(deck.view.labelBox.getRotation() + angle + 360.f, 360.f);
        EXPECT_NEAR(level, 0.f, 1e-3f) << "angle " << angle;
    }
}

TEST(DeckView, ReturningToLevelTurnsThePileBack)
{
    Deck deck = NewDeck();
    deck.SetRegion(Region({0.f, 0.f, 300.f, 300.f}, -45.f, 4));
    deck.SetRegion(Region({0.f, 0.f, 300.f, 300.f}, 0.f, 4));
    EXPECT_EQ(deck.view.GetDepthAngle(), 0.f);
    EXPECT_EQ(deck.view.GetCube().offset.x, 0.f);
    EXPECT_GT(deck.view.GetCube().offset.y, 0.f);
}

// A shuffled deck at rest: white "Shuffled" on the blue back; highlighted,
// black on yellow. The spot checked lies above the first pattern cell.
TEST(DeckViewPixels, HighlightedPileIsYellow)
{
    Deck deck = NewDeck();
    ShowState(deck, STATE_SHUFFLED);
    deck.SetRegion(Region({0.f, 0.f, 140.f, 250.f}, 0.f, 12));
    EXPECT_EQ(RenderToImage(deck, {140, 250}).getPixel(70, 6), sf::Color::Blue);
    deck.view.Highlight();
    EXPECT_EQ(RenderToImage(deck, {140, 250}).getPixel(70, 6), sf::Color::Yellow);
}

TEST(DeckViewPixels, DealtDeckDrawsNothing)
{
    Deck deck = NewDeck();
    ShowState(deck, STATE_DEALT);
    deck.SetRegion(Region({0.f, 0.f, 140.f, 250.f}, 0.f, 12));
    const sf::Image image = RenderToImage(deck, {140, 250}, sf::Color::Green);
    for (unsigned y = 0; y < 250; y += 10)
        for (unsigned x = 0; x < 140; x += 10)
            ASSERT_EQ(image.getPixel(x, y), sf::Color::Green) << x << ", " << y;
}

} // namespace
