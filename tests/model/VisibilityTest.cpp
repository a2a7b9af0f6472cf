// Which hands lie face up, at the open table and with private hands, through
// a deal's course: the bidding, the play before and after the opening lead
// with dummy to play or not, a claim pending, and the deal over in each of
// the ways it ends. A hold shows a hand only to the seat that may hold it.

#include "model/Visibility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int S = 3;
constexpr int north = 0, east = 1, south = 2, west = 3;

// Every seat holds cards of every suit; North deals.
DealRecord Dealt()
{
    DealRecord deal;
    std::array<unsigned, 4> filled{};
    for (CardId id = 0; id < cardsPerDeck; ++id) {
        const auto seat = static_cast<unsigned>((CardValue(id) + CardSuit(id)) % 4);
        deal.hands[seat][filled[seat]++] = id;
    }
    return deal;
}

// `calls`, then `cards` cards, the lowest playable each time.
DealRecord After(const std::vector<CallCode>& calls, unsigned cards, bool claimed = false)
{
    DealRecord deal = Dealt();
    deal.calls = calls;
    for (unsigned k = 0; k < cards; ++k) {
        CardId id = 0;
        while (id < cardsPerDeck && !CanPlay(deal, id))
            ++id;
        if (id == cardsPerDeck)
            ADD_FAILURE() << "no card to play after " << k;
        deal.played.push_back(id);
    }
    deal.claimed = claimed;
    return deal;
}

// The faces by seat as four letters, "NESW" with '-' for a face-down hand.
std::string Faces(const std::array<bool, 4>& up)
{
    std::string text;
    for (unsigned seat = 0; seat < 4; ++seat)
        text += up[seat] ? "NESW"[seat] : '-';
    return text;
}

} // namespace

TEST(Visibility, FaceUpHandsFollowTheDealAndTheHold)
{
    const CallCode p = passCall;
    // North bids 1 spade and declares: South is dummy, East leads, and in
    // the first trick East, South (dummy), West and North play in turn.
    const std::vector<CallCode> oneSpade{{1, S}, p, p, p};
    const std::vector<CallCode> passedOut{p, p, p, p};
    const struct {
        const char* name;
        DealRecord deal;
        bool isPrivate;
        bool isClaimPending;
        bool isEnded;
        int heldSeat;
        const char* faces;
        int holdingSeat;
    } cases[] = {
        // The open table shows everything, whatever is held or claimed.
        {"open, bidding", After({}, 0), false, false, false, noSeat, "NESW", north},
        {"open, before the lead", After(oneSpade, 0), false, false, false, west, "NESW", east},
        {"open, claim pending", After(oneSpade, 5), false, true, false, noSeat, "NESW", east},
        // Private: nothing shows while the players bid.
        {"bidding", After({}, 0), true, false, false, noSeat, "----", north},
        {"bidding, the caller holds", After({{1, S}}, 0), true, false, false, east, "-E--", east},
        {"bidding, another seat holds", After({{1, S}}, 0), true, false, false, west, "----",
         east},
        // Dummy lies face down until the opening lead is on the table.
        {"before the lead", After(oneSpade, 0), true, false, false, noSeat, "----", east},
        {"before the lead, the leader holds", After(oneSpade, 0), true, false, false, east, "-E--",
         east},
        {"before the lead, dummy holds", After(oneSpade, 0), true, false, false, south, "----",
         east},
        // Dummy to play: declarer plays from dummy's face-up hand, no hold.
        {"after the lead", After(oneSpade, 1), true, false, false, noSeat, "--S-", noSeat},
        {"after the lead, dummy holds", After(oneSpade, 1), true, false, false, south, "--S-",
         noSeat},
        {"after the lead, declarer holds", After(oneSpade, 1), true, false, false, north, "--S-",
         noSeat},
        {"defender to play", After(oneSpade, 2), true, false, false, noSeat, "--S-", west},
        {"defender holds", After(oneSpade, 2), true, false, false, west, "--SW", west},
        {"the other defender holds", After(oneSpade, 2), true, false, false, east, "--S-", west},
        {"declarer to play holds", After(oneSpade, 3), true, false, false, north, "N-S-", north},
        // A claim faces the claimer's hand for everyone.
        {"claim pending", After(oneSpade, 2), true, true, false, noSeat, "N-S-", west},
        {"claim pending, defender holds", After(oneSpade, 2), true, true, false, west, "N-SW",
         west},
        // Over: every hand for the review, until the next deal is dealt.
        {"claim holds", After(oneSpade, 6, true), true, false, false, noSeat, "NESW", noSeat},
        {"thirteen tricks", After(oneSpade, 52), true, false, false, noSeat, "NESW", noSeat},
        {"passed out", After(passedOut, 0), true, false, false, noSeat, "NESW", noSeat},
        {"ended in the bidding", After({{1, S}}, 0), true, false, true, noSeat, "NESW", noSeat},
        {"ended in the play", After(oneSpade, 9), true, false, true, east, "NESW", noSeat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(IsConsistent(c.deal));
        HandsShown shown;
        shown.isPrivate = c.isPrivate;
        shown.isClaimPending = c.isClaimPending;
        shown.isEnded = c.isEnded;
        shown.heldSeat = c.heldSeat;
        EXPECT_EQ(Faces(FaceUpHands(c.deal, shown)), c.faces);
        EXPECT_EQ(HoldingSeat(c.deal, c.isEnded), c.holdingSeat);
    }
}

TEST(Visibility, DummyIsDeclarersPartnerOnceTheAuctionIsDone)
{
    const CallCode p = passCall;
    EXPECT_EQ(DummyOf(After({}, 0)), noSeat);
    EXPECT_EQ(DummyOf(After({{1, S}, p, p}, 0)), noSeat);
    EXPECT_EQ(DummyOf(After({p, p, p, p}, 0)), noSeat);
    EXPECT_EQ(DummyOf(After({{1, S}, p, p, p}, 0)), south);
    // East bids the spades first: East declares West's 2 spades, West is dummy.
    EXPECT_EQ(DummyOf(After({p, {1, S}, p, {2, S}, p, p, p}, 0)), west);
}

// Robots at some seats: their hands stay face down to the people until the
// deal is over (dummy's faced as any dummy's), holding one shows nothing, and
// a lone person sees their own hand all along. The open table hides nothing.
TEST(Visibility, RobotsHandsAndTheLonePerson)
{
    const CallCode p = passCall;
    const std::vector<CallCode> oneSpade{{1, S}, p, p, p};
    const std::array<bool, 4> none{};
    const std::array<bool, 4> eastWest{false, true, false, true};
    const std::array<bool, 4> southAlone{true, true, false, true};
    const std::array<bool, 4> northAlone{false, true, true, true};
    const std::array<bool, 4> all{true, true, true, true};
    const struct {
        const char* name;
        DealRecord deal;
        bool isPrivate;
        std::array<bool, 4> robots;
        int heldSeat;
        const char* faces;
    } cases[] = {
        {"open table, robots", After({}, 0), false, southAlone, noSeat, "NESW"},
        {"two people, a robot to call holds nothing", After({{1, S}}, 0), true, eastWest, east,
         "----"},
        {"two people, a person to call holds", After({{1, S}, p}, 0), true, eastWest, south,
         "--S-"},
        {"two people, robot defender to play", After(oneSpade, 2), true, eastWest, west, "--S-"},
        {"lone South while bidding", After({}, 0), true, southAlone, noSeat, "--S-"},
        {"lone South, a robot holds", After({}, 0), true, southAlone, north, "--S-"},
        {"lone South is dummy after the lead", After(oneSpade, 1), true, southAlone, noSeat,
         "--S-"},
        {"lone North declares", After(oneSpade, 1), true, northAlone, noSeat, "N-S-"},
        {"lone North, before the lead", After(oneSpade, 0), true, northAlone, noSeat, "N---"},
        {"four robots", After(oneSpade, 2), true, all, west, "--S-"},
        {"robots, the deal over", After(oneSpade, 52), true, southAlone, noSeat, "NESW"},
        {"four people as before", After(oneSpade, 2), true, none, west, "--SW"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(IsConsistent(c.deal));
        HandsShown shown;
        shown.isPrivate = c.isPrivate;
        shown.robots = c.robots;
        shown.heldSeat = c.heldSeat;
        EXPECT_EQ(Faces(FaceUpHands(c.deal, shown)), c.faces);
    }
    EXPECT_EQ(LonePerson(southAlone), south);
    EXPECT_EQ(LonePerson(northAlone), north);
    EXPECT_EQ(LonePerson(eastWest), noSeat);
    EXPECT_EQ(LonePerson(none), noSeat);
    EXPECT_EQ(LonePerson(all), noSeat);
}
