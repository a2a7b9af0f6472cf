#include "robots/Sampler.h"

#include "RobotDeals.h"
#include "model/Visibility.h"

#include <gtest/gtest.h>

#include <set>

using namespace robotdeals;

namespace {

// 1NT by North raised to 3NT; East leads, and on the fifth trick shows out
// of clubs. West is on lead to the sixth trick.
DealRecord ThreeNoTrump(std::size_t cardsPlayed)
{
    const std::vector<std::string> play = {"SJ", "S3", "S5", "SA", "C2", "C8", "CK",
                                           "C9", "C5", "CT", "CJ", "CQ", "DQ", "D2",
                                           "D6", "DA", "C3", "H8", "C6", "CA"};
    return Played({"AK2.KQ3.A54.J432", "JT98.JT98.QJT.Q8", "Q43.A54.K32.K765", "765.762.9876.AT9"},
                  N, {{1, noTrump}, passCall, {3, noTrump}, passCall, passCall, passCall},
                  {play.begin(), play.begin() + static_cast<std::ptrdiff_t>(cardsPlayed)});
}

// What the auction said: North 15-17 and balanced, South 10-15, the
// passers at most 11.
std::array<HandRange, 4> AuctionRanges()
{
    std::array<HandRange, 4> ranges{};
    ranges[N].minPoints = 15;
    ranges[N].maxPoints = 17;
    ranges[N].minLength = {2, 2, 2, 2};
    ranges[N].maxLength = {5, 5, 5, 5};
    ranges[S].minPoints = 10;
    ranges[S].maxPoints = 15;
    ranges[E].maxPoints = 11;
    ranges[W].maxPoints = 11;
    return ranges;
}

// The sample as a record with the same calls and cards: the rules check
// that every card played was its player's and followed suit where it could.
DealRecord WithHands(DealRecord deal, const DealtHands& hands)
{
    deal.hands = hands;
    return deal;
}

TEST(KnowledgeOf, PlayersVoidsAndDummyFromThePlayAlone)
{
    const SeatKnowledge before = KnowledgeOf(ThreeNoTrump(0), E);
    EXPECT_EQ(before.isKnown,
              (std::array<bool, 4>{false, true, false, false})); // dummy not yet faced

    const SeatKnowledge after = KnowledgeOf(ThreeNoTrump(20), W);
    EXPECT_EQ(after.isKnown, (std::array<bool, 4>{false, false, true, true}));
    EXPECT_EQ(after.played, (std::array<unsigned, 4>{5, 5, 5, 5}));
    EXPECT_EQ(after.voids, (std::array<unsigned, 4>{0, 1u << 0, 0, 0})); // East out of clubs
    EXPECT_EQ(after.playedBy[Card("H8")], E);
    EXPECT_EQ(after.playedBy[Card("CA")], W);
    EXPECT_EQ(after.playedBy[Card("HA")], noSeat);

    // Hidden hands scrambled: the knowledge is the same.
    DealRecord scrambled = ThreeNoTrump(20);
    std::swap(scrambled.hands[N], scrambled.hands[E]);
    const SeatKnowledge same = KnowledgeOf(scrambled, W);
    EXPECT_EQ(same.voids, after.voids);
    EXPECT_EQ(same.playedBy, after.playedBy);
}

// Each sample keeps the hands the seat sees, gives each card played to its
// player, agrees with every show-out and fits the auction's ranges.
TEST(Sampler, EverySampleAgreesWithWhatTheSeatKnows)
{
    struct Case {
        const char* what;
        std::size_t cardsPlayed;
        int seat;
    };
    const Case cases[] = {
        {"the opening leader before the lead", 0, E},
        {"declarer after the lead", 1, N},
        {"a defender after a show-out", 20, W},
        {"declarer after a show-out", 20, N},
        {"the other defender", 20, E},
    };
    const std::array<HandRange, 4> ranges = AuctionRanges();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DealRecord deal = ThreeNoTrump(c.cardsPlayed);
        const SeatKnowledge knowledge = KnowledgeOf(deal, c.seat);
        Sampler sampler(deal, c.seat, ranges, 17);
        std::set<DealtHands> different;
        for (int k = 0; k < 40; ++k) {
            const DealtHands hands = sampler.Next();
            different.insert(hands);
            const DealRecord sample = WithHands(deal, hands);
            ASSERT_TRUE(IsConsistent(sample)) << "sample " << k;
            for (unsigned s = 0; s < 4; ++s) {
                if (knowledge.isKnown[s]) {
                    EXPECT_EQ(hands[s], deal.hands[s]) << "seat " << s;
                    continue;
                }
                EXPECT_TRUE(ranges[s].Admits(FeaturesOf(hands[s]))) << "seat " << s;
                for (CardId card : HeldCards(sample, static_cast<int>(s)))
                    EXPECT_FALSE(knowledge.voids[s] & (1u << CardSuit(card))) << "seat " << s;
            }
        }
        EXPECT_EQ(sampler.Relaxation(), 0);
        EXPECT_GT(different.size(), 20u); // not one deal over and over
    }
}

TEST(Sampler, TheSameSeedGivesTheSameDeals)
{
    const DealRecord deal = ThreeNoTrump(20);
    Sampler first(deal, W, AuctionRanges(), 5), again(deal, W, AuctionRanges(), 5),
        other(deal, W, AuctionRanges(), 6);
    bool isOtherDifferent = false;
    for (int k = 0; k < 10; ++k) {
        const DealtHands hands = first.Next();
        EXPECT_EQ(hands, again.Next());
        isOtherDifferent = isOtherDifferent || hands != other.Next();
    }
    EXPECT_TRUE(isOtherDifferent);
}

// Ranges no deal meets (North with 30 points, when East and West together
// have shown less) are relaxed, first widened, then dropped; the cards
// known never are.
TEST(Sampler, RangesNoDealMeetsAreRelaxedButNeverTheCards)
{
    const DealRecord deal = ThreeNoTrump(20);
    std::array<HandRange, 4> ranges = AuctionRanges();
    ranges[N].minPoints = 30;
    Sampler sampler(deal, W, ranges, 3);
    for (int k = 0; k < 5; ++k) {
        const DealtHands hands = sampler.Next();
        EXPECT_TRUE(IsConsistent(WithHands(deal, hands)));
        EXPECT_EQ(hands[W], deal.hands[W]);
        EXPECT_EQ(hands[S], deal.hands[S]);
    }
    EXPECT_EQ(sampler.Relaxation(), 2);

    // Widening is enough when the ranges miss by a little: West sees that
    // North and East hold 24 points between them, 5 of them in East's
    // cards played, so North cannot hold 21, but may hold 18 or 19.
    ranges = AuctionRanges();
    ranges[N].minPoints = ranges[N].maxPoints = 21;
    Sampler widened(deal, W, ranges, 3);
    const DealtHands hands = widened.Next();
    EXPECT_EQ(widened.Relaxation(), 1);
    EXPECT_TRUE(IsConsistent(WithHands(deal, hands)));
}

} // namespace
