#include "robots/CardPlay.h"

#include "RobotDeals.h"
#include "model/Visibility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace robotdeals;

namespace {

const std::array<HandRange, 4> noRanges{};

// Exactly the hand `hand` as dealt: its points and suit lengths.
HandRange Exactly(const std::array<CardId, cardsPerHand>& hand)
{
    const HandFeatures features = FeaturesOf(hand);
    HandRange range;
    range.minPoints = range.maxPoints = features.points;
    range.minLength = range.maxLength = features.length;
    return range;
}

// 7NT by South, a two-way guess for the spade queen: North A J 3 opposite
// K T 2. The heart lead is won in dummy and a spade led; East plays low and
// South must play the king when West holds the queen (then finesse the jack)
// and the ten when East does.
DealRecord SpadeGuess(bool isQueenWest)
{
    const std::string west = isQueenWest ? "Q98.T987.T98.T98" : "987.T987.T98.T98";
    const std::string east = isQueenWest ? "7654.654.7654.76" : "Q654.654.7654.76";
    return Played({"AJ3.AKQ.AKQ.AKQ2", east, "KT2.J32.J32.J543", west}, S, Bid({7, noTrump}),
                  {"HT", "HA", "H4", "H2", "S3", "S4"});
}

// What the auction (or the play) told South: the other defender has no
// points at all.
std::array<HandRange, 4> QueenWith(int seat)
{
    std::array<HandRange, 4> ranges{};
    ranges[static_cast<unsigned>(seat == W ? E : W)].maxPoints = 0;
    return ranges;
}

// 7NT by South, ten tricks won by South with the top card of each suit
// played, and a three-card ending with South on lead holding the last club:
//
//              North  S A Q   H J
//   West  S K 3  H Q            East  H 4 3  D 2
//              South  S 2  H 2  C A
//
// With West guarding both majors the club squeezes West and wins all three
// tricks; with the guards in East, who discards after North, it does not.
// Each defender's hand is pinned by its ranges (exact points and lengths).
struct Squeeze {
    DealRecord deal;
    std::array<HandRange, 4> ranges;
};

Squeeze SqueezeEnding(bool isGuardWest)
{
    const std::vector<std::string> guards = {"SK", "S3", "HQ"}, small = {"H4", "H3", "D2"};
    std::array<std::vector<std::string>, 4> ending = {
        std::vector<std::string>{"SA", "SQ", "HJ"}, isGuardWest ? small : guards,
        std::vector<std::string>{"CA", "S2", "H2"}, isGuardWest ? guards : small};
    // Ten tricks of four cards of a suit: South the top card, West, North and
    // East the others.
    const std::vector<std::string> filler = {
        "SJ", "ST", "S9", "S8", "S7", "S6", "S5", "S4", "HA", "HK", "HT", "H9", "H8", "H7",
        "H6", "H5", "DA", "DK", "DQ", "DJ", "DT", "D9", "D8", "D7", "D6", "D5", "D4", "D3",
        "CK", "CQ", "CJ", "CT", "C9", "C8", "C7", "C6", "C5", "C4", "C3", "C2"};
    DealRecord deal;
    deal.dealer = S;
    deal.calls = Bid({7, noTrump});
    std::array<unsigned, 4> count{};
    const auto give = [&](int seat, const std::string& card) {
        deal.hands[static_cast<unsigned>(seat)][count[static_cast<unsigned>(seat)]++] = Card(card);
    };
    const std::array<int, 4> byPlace = {S, W, N, E}; // the order of the top card and the rest
    for (std::size_t k = 0; k < filler.size(); ++k)
        give(byPlace[k % 4], filler[k]);
    for (unsigned s = 0; s < 4; ++s)
        for (const std::string& card : ending[s])
            give(static_cast<int>(s), card);
    EXPECT_TRUE(IsWholePack(OrderDealing(deal.hands)));
    // West leads the lowest card of the first trick, South wins it; South
    // leads the top card of each trick after.
    for (std::size_t trick = 0; trick < 10; ++trick) {
        const auto card = [&](std::size_t place) { return Card(filler[trick * 4 + place]); };
        if (trick == 0)
            deal.played.insert(deal.played.end(), {card(1), card(2), card(3), card(0)});
        else
            deal.played.insert(deal.played.end(), {card(0), card(1), card(2), card(3)});
    }
    EXPECT_TRUE(IsConsistent(deal));
    EXPECT_EQ(SeatToAct(deal), S);
    std::array<HandRange, 4> ranges{};
    ranges[W] = Exactly(deal.hands[W]);
    ranges[E] = Exactly(deal.hands[E]);
    return {deal, ranges};
}

PlayOptions Samples(unsigned samples)
{
    PlayOptions options;
    options.samples = samples;
    options.seed = 11;
    return options;
}

TEST(ChooseCard, TheFinesseAgainstTheHoldingTheAuctionShowed)
{
    EXPECT_EQ(ChooseCard(SpadeGuess(true), S, QueenWith(W), Samples(8)), Card("SK"));
    EXPECT_EQ(ChooseCard(SpadeGuess(false), S, QueenWith(E), Samples(8)), Card("ST"));
}

TEST(ChooseCard, TheSqueezeCardOnAKnownLayout)
{
    const Squeeze squeeze = SqueezeEnding(true);
    EXPECT_EQ(ChooseCard(squeeze.deal, S, squeeze.ranges, Samples(4)), Card("CA"));
    // West discards a spade; dummy keeps the spades and lets the heart go.
    DealRecord next = squeeze.deal;
    next.played.insert(next.played.end(), {Card("CA"), Card("S3")});
    EXPECT_EQ(ChooseCard(next, S, squeeze.ranges, Samples(4)), Card("HJ"));
}

// The decision reads no hand the seat cannot see: hidden cards moved from
// one hidden hand to the other, in a way the play so far allows, change
// nothing.
TEST(ChooseCard, ReadsOnlyWhatTheSeatMayKnow)
{
    DealRecord moved = SpadeGuess(true);
    moved.hands[W] = Hand("765.T987.T98.T98");
    moved.hands[E] = Hand("Q984.654.7654.76");
    ASSERT_TRUE(IsConsistent(moved));
    EXPECT_EQ(ChooseCard(SpadeGuess(true), S, noRanges, Samples(6)),
              ChooseCard(moved, S, noRanges, Samples(6)));

    // The opening leader sees only their own hand.
    DealRecord lead = SpadeGuess(true);
    lead.played.clear();
    DealRecord swapped = lead;
    std::swap(swapped.hands[N], swapped.hands[E]);
    EXPECT_EQ(ChooseCard(lead, W, noRanges, Samples(3)),
              ChooseCard(swapped, W, noRanges, Samples(3)));
}

TEST(ChooseCard, AlwaysAPlayableCard)
{
    std::mt19937 random(23);
    for (int round = 0; round < 24; ++round) {
        std::vector<CardId> pack(cardsPerDeck);
        for (unsigned k = 0; k < cardsPerDeck; ++k)
            pack[k] = static_cast<CardId>(k);
        std::shuffle(pack.begin(), pack.end(), random);
        DealRecord deal;
        deal.dealer = static_cast<int>(random() % 4);
        for (unsigned k = 0; k < cardsPerDeck; ++k)
            deal.hands[k / cardsPerHand][k % cardsPerHand] = pack[k];
        deal.calls = Bid({static_cast<int>(random() % 7) + 1, static_cast<int>(random() % 5)});
        // Random cards up to a random point; the robots play the rest of the trick.
        const std::size_t played = random() % cardsPerDeck;
        while (deal.played.size() < played) {
            std::vector<CardId> legal;
            for (CardId card : HeldCards(deal, SeatToAct(deal)))
                if (CanPlay(deal, card))
                    legal.push_back(card);
            deal.played.push_back(legal[random() % legal.size()]);
        }
        do {
            const int toAct = SeatToAct(deal);
            const int seat = toAct == DummyOf(deal) ? (toAct + 2) % 4 : toAct;
            const CardId card = ChooseCard(deal, seat, noRanges, Samples(2));
            ASSERT_TRUE(CanPlay(deal, card))
                << "round " << round << ", card " << deal.played.size();
            deal.played.push_back(card);
        } while (deal.played.size() % cardsPerTrick != 0);
    }
}

TEST(ClaimIsSure, OnEverySampleOrNot)
{
    struct Case {
        const char* what;
        DealRecord deal;
        std::array<HandRange, 4> ranges;
        bool isSure;
    };
    const Squeeze west = SqueezeEnding(true), east = SqueezeEnding(false);
    DealRecord bidding = SpadeGuess(true);
    bidding.played.clear();
    bidding.calls.pop_back();
    DealRecord defendersTurn = SpadeGuess(true);
    defendersTurn.played.push_back(Card("SK")); // West to play
    const Case cases[] = {
        {"the queen where the auction put it", SpadeGuess(true), QueenWith(W), true},
        {"the queen on either side", SpadeGuess(true), noRanges, false},
        {"a squeeze against the defender who must discard first", west.deal, west.ranges, true},
        {"the guards behind dummy", east.deal, east.ranges, false},
        {"still bidding", bidding, noRanges, false},
        {"the defenders' turn", defendersTurn, QueenWith(W), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClaimIsSure(c.deal, S, c.ranges, Samples(8)), c.isSure) << c.what;
}

} // namespace

namespace {

// West's hand and South's contract; North, East and South hold the rest.
DealRecord WestToLead(const std::string& west, CallCode contract)
{
    DealRecord deal;
    deal.dealer = S;
    deal.calls = Bid(contract);
    deal.hands[W] = Hand(west);
    std::array<bool, cardsPerDeck> dealt{};
    for (CardId card : deal.hands[W])
        dealt[card] = true;
    unsigned next = 0;
    for (unsigned card = 0; card < cardsPerDeck; ++card)
        if (!dealt[card]) {
            deal.hands[next / cardsPerHand][next % cardsPerHand] = static_cast<CardId>(card);
            ++next;
        }
    EXPECT_TRUE(IsConsistent(deal));
    return deal;
}

TEST(StandardLead, ByTheBook)
{
    struct Case {
        const char* west;
        CallCode contract;
        const char* lead;
    };
    const Case cases[] = {
        {"KQJ4.T98.765.432", {3, noTrump}, "SK"}, // top of a sequence
        {"Q72.9.AJ853.K643", {3, noTrump}, "D5"}, // fourth best of the longest
        {"Q72.9.AJ853.K643", {4, SP}, "H9"},      // a singleton against trumps
        {"A5.K8632.Q54.J92", {4, SP}, "H3"},      // fourth best of the longest side suit
        {"A8642.73.K95.J92", {4, HE}, "C2"}, // not away from the ace; low from three with an honour
        {"A8642.73.K95.J92", {3, noTrump}, "S4"}, // against no-trump the ace does not matter
        {"86432.73.K95.T92", {4, HE}, "S3"},      // the fourth best of five
        {"T98.765.5432.AK2", {3, noTrump}, "CA"}, // the top of two honours however short
    };
    for (const Case& c : cases) {
        const DealRecord deal = WestToLead(c.west, c.contract);
        EXPECT_EQ(StandardLead(deal), Card(c.lead)) << c.west;
        // The robot's opening lead is this one.
        EXPECT_EQ(ChooseCard(deal, W, noRanges, Samples(2)), Card(c.lead)) << c.west;
    }
}

} // namespace
