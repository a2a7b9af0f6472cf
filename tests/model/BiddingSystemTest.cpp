// The robots' bidding system: the call a hand makes in an auction, what each
// call tells, and that the robots' calls stay legal on any deal.

#include "model/BiddingSystem.h"
#include "model/Shuffle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>

namespace {

// A hand written spades.hearts.diamonds.clubs, e.g. "AKQ2.K43.Q2.J432".
std::array<CardId, cardsPerHand> HandOf(const std::string& text)
{
    // Value-initialised, so a text that is too short leaves its unused places at id 0; the count
    // check at the end reports it.
    std::array<CardId, cardsPerHand> hand{};
    std::size_t count = 0;
    // Suits run down from spades, 3, to clubs, 0, one step for each dot: in "AKQ2.K43.Q2.J432" the
    // K43 is read with suit 2, hearts. Two dots in a row make a void.
    int suit = 3;
    for (char c : text) {
        if (c == '.') {
            --suit;
            continue;
        }
        // A card's value is its position in this string, so '2' gives 0, 'T' gives 8 and 'A' gives
        // 12.
        const std::string values = "23456789TJQKA";
        const std::size_t value = values.find(c);
        EXPECT_NE(value, std::string::npos) << text;
        EXPECT_LT(count, cardsPerHand) << text;
        // The EXPECT checks above record a failure but let the loop go on, so the same conditions
        // are tested again here: an unknown letter or a fourteenth card must not be written into
        // the array.
        if (value != std::string::npos && count < cardsPerHand)
            hand[count++] = MakeCardId(static_cast<int>(value), suit);
    }
    EXPECT_EQ(count, cardsPerHand) << text;
    return hand;
}

// Calls written as the table writes them: "P", "X", "XX", "1N", "2H".
std::vector<CallCode> CallsOf(const std::string& text)
{
    // An empty text gives an empty auction, which is how the opening cases put the dealer on turn.
    std::vector<CallCode> calls;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        // Anything but these three words is read as a level digit and a strain letter. The strain
        // is the letter's place in "CDHSN", so "2H" becomes level 2, strain 2, and "1N" becomes
        // level 1, strain 4.
        if (word == "P")
            calls.push_back(passCall);
        else if (word == "X")
            calls.push_back(doubleCall);
        else if (word == "XX")
            calls.push_back(redoubleCall);
        else
            calls.emplace_back(word[0] - '0', static_cast<int>(std::string("CDHSN").find(word[1])));
    }
    return calls;
}

// The rest of the pack dealt to the other seats: the robot must not look at them.
DealRecord DealWith(int seat, const std::array<CardId, cardsPerHand>& hand,
                    const std::string& calls)
{
    DealRecord deal;
    // AuctionTurn is given dealer 0 as well when the seat is worked out; the two must agree, or
    // the hand would go to a seat that is not on turn.
    deal.dealer = 0;
    deal.calls = CallsOf(calls);
    deal.hands[seat] = hand;
    // The cards outside the hand are collected in id order, so a case gives the same deal on every
    // run.
    std::vector<CardId> rest;
    for (unsigned card = 0; card < cardsPerDeck; ++card)
        if (std::find(hand.begin(), hand.end(), card) == hand.end())
            rest.push_back(static_cast<CardId>(card));
    // One index runs across the three other hands: 52 - 13 leaves 39 cards, exactly three times
    // 13, provided the given hand has no card twice.
    std::size_t next = 0;
    for (int other = 0; other < 4; ++other)
        if (other != seat)
            for (CardId& card : deal.hands[other])
                card = rest[next++];
    return deal;
}

// One auction position and what the system should do there. The caller's seat is not stored but
// follows from the number of calls, so the opponents' passes have to be written out: "1N P 2C P"
// is four calls and brings the turn back to North, the opener.
struct BidCase {
    // Printed with a failed check to identify the case.
    const char* what;
    const char* calls; // dealer North; the caller is next
    const char* hand;
    const char* call;
    // Compared with the produced text character by character, so a change of wording in the system
    // needs the same change here.
    const char* meaning;
};

const BidCase bidCases[] = {
    // Openings
    {"1NT", "", "AQ32.K42.KJ3.Q32", "1N", "1NT: 15\u201317 points, balanced"},
    {"2NT", "P", "AK2.KQ3.AQ32.K32", "2N", "2NT: 20\u201321 points, balanced"},
    {"strong 2C", "", "AKQ2.AKQ3.AK2.K2", "2C", "2\u2663: strong, artificial, 22+ points, forcing"},
    // Opener's rebid after 2C P 2D P: game and slam in no-trump by the points
    {"2C rebid, 25-27", "2C P 2D P", "AKQ2.AKQ3.AK2.32", "3N", "3NT: 25\u201327 points, balanced"},
    {"2C rebid, 28-30", "2C P 2D P", "AKQ2.AKQ3.AK2.AJ", "4N",
     "4NT: invites six no-trump, 28\u201330 points, balanced"},
    {"2C rebid, 31-36", "2C P 2D P", "AKQ2.AKQ.AKQ.KQ2", "6N", "6NT: to play, 31\u201336 points, balanced"},
    {"2C rebid with every top card", "2C P 2D P", "AKQJ.AKQ.AKQ.AKQ", "7N", "7NT: to play, 37+ points"},
    {"2C P 2D P 4N, accepted", "2C P 2D P 4N P", "432.K32.Q432.432", "6N",
     "6NT: accepts the invitation, 3+ points"},
    {"2C P 2D P 4N, declined", "2C P 2D P 4N P", "432.J32.5432.432", "P",
     "Pass: declines the invitation, 0\u20132 points"},
    // The answers to a weak two are not those to 2C
    {"2C's waiting answer", "2C P", "Q32.J432.432.432", "2D",
     "2\u2666: waiting, artificial, forcing"},
    {"2C's positive 2NT", "2C P", "K32.QJ32.K32.432", "2N", "2NT: positive, 8+ points, balanced, forcing"},
    {"2C and a positive 2NT: 3NT with 22-23", "2C P 2N P", "AKQ2.AKQ3.KJ2.32", "3N",
     "3NT: 22\u201323 points, balanced"},
    {"2C and a positive 2NT: 24 invite six", "2C P 2N P", "AKQ2.AKQ3.AQ2.32", "4N",
     "4NT: invites six no-trump, 24 points, balanced"},
    {"2C and a positive 2NT: 25 bid six", "2C P 2N P", "AKQ2.AKQ3.AK2.32", "6N",
     "6NT: to play, 25\u201330 points, balanced"},
    {"ten opposite 2C's 3NT bid six", "2C P 2N P 3N P", "K32.Q32.KJ32.Q32", "6N",
     "6NT: to play, 10+ points"},
    {"eight opposite 2C's 3NT pass", "2C P 2N P 3N P", "K32.Q32.Q432.J32", "P",
     "Pass: 8\u20139 points"},
    {"nine accept 2C's 4NT", "2C P 2N P 4N P", "K32.Q32.Q432.Q32", "6N",
     "6NT: accepts the invitation, 9+ points"},
    {"eight decline 2C's 4NT", "2C P 2N P 4N P", "K32.Q32.Q432.J32", "P",
     "Pass: declines the invitation, 8 points"},
    {"1S, five spades", "", "AKJ32.K42.Q3.J32", "1S", "1\u2660: 11\u201321 points, 5+ spades"},
    {"1H with five-five in the majors goes to spades", "", "AKJ32.KQ432.3.32", "1S",
     "1\u2660: 11\u201321 points, 5+ spades"},
    {"1D with four-four minors", "", "A32.K4.KQ32.J432", "1D",
     "1\u2666: 12\u201321 points, 3+ diamonds"},
    {"1C with three-three minors", "", "A432.K43.KQ3.J32", "1C",
     "1\u2663: 12\u201321 points, 3+ clubs; or no five-card major, 12\u201321 points"},
    {"weak two", "P P", "KQJ932.32.432.32", "2S", "2\u2660: weak two, 5\u201310 points, 6 spades"},
    {"preempt", "", "32.KQJ9432.32.32", "3H", "3\u2665: preempt, 5\u201310 points, 7+ hearts"},
    {"pass", "", "Q32.K432.J32.432", "P", "Pass: no opening, 0\u201311 points"},
    // Responses to 1NT
    {"Stayman", "1N P", "KJ32.Q432.K2.432", "2C",
     "2\u2663: Stayman, asks for a four-card major, 8+ points, forcing"},
    {"transfer to hearts", "1N P", "32.QJ432.K32.432", "2D",
     "2\u2666: transfer to hearts, 5+ hearts, forcing"},
    {"transfer to spades", "1N P", "Q98432.32.432.32", "2H",
     "2\u2665: transfer to spades, 5+ spades, forcing"},
    {"3NT", "1N P", "K32.Q32.KJ32.Q32", "3N", "3NT: to play, 9\u201314 points"},
    {"Stayman answered", "1N P 2C P", "AQ32.K42.KJ3.Q32", "2S",
     "2\u2660: four spades, 4+ spades, at most 3 hearts"},
    {"no major", "1N P 2C P", "AQ3.K42.KJ32.Q32", "2D",
     "2\u2666: no four-card major, at most 3 spades, at most 3 hearts"},
    {"transfer accepted", "1N P 2D P", "AQ3.K42.KJ32.Q32", "2H",
     "2\u2665: accepts the transfer, 2+ hearts"},
    {"game after the fit", "1N P 2C P 2S P", "KJ32.Q432.K2.Q32", "4S",
     "4\u2660: to play, 9\u201315 points, 4+ spades"},
    // Responses to one of a suit
    {"simple raise", "1H P", "K32.Q432.J32.432", "2H",
     "2\u2665: simple raise, 6\u201310 support points, 3+ hearts"},
    {"limit raise", "1S P", "KJ32.Q432.K2.Q32", "3S",
     "3\u2660: limit raise, invitational, 10\u201312 support points, 4+ spades"},
    {"one over one", "1C P", "32.KJ32.Q32.K432", "1H", "1\u2665: 6+ points, 4+ hearts, forcing"},
    {"two over one", "1S P", "3.K32.AQ32.KJ432", "2C",
     "2\u2663: two over one, 10+ points, 4+ clubs, forcing"},
    {"1NT response", "1S P", "32.K32.Q432.J432", "1N", "1NT: 6\u201312 points"},
    {"Jacoby 2NT", "1S P", "KJ32.A32.KQ2.Q32", "2N",
     "2NT: Jacoby, game-forcing raise, 13+ support points, 4+ spades, forcing"},
    {"preemptive raise to game", "1H P", "3.Q8432.J8432.32", "4H",
     "4\u2665: preemptive raise, 0\u20139 points, 5+ hearts"},
    {"opener's minimum after Jacoby", "1S P 2N P", "AQ932.K32.Q2.J32", "4S",
     "4\u2660: minimum, 11\u201314 points"},
    {"opener's extras after Jacoby", "1S P 2N P", "AKQ32.K32.A2.J32", "3S",
     "3\u2660: extra values, 15+ points, forcing"},
    {"game try", "1H P 2H P", "A3.AKJ32.Q32.J32", "3H", "3\u2665: invitational, 15\u201316 points"},
    {"game try accepted with eight", "1H P 2H P 3H P", "K32.Q432.Q32.J32", "4H",
     "4\u2665: accepts the invitation, 8\u201310 points; or accepts the invitation, at most 8 "
     "losers, 6\u20137 points"},
    // Rebids
    {"opener raises", "1D P 1S P", "K432.3.AQ432.K32", "2S",
     "2\u2660: raise, 12\u201315 support points, 4+ spades"},
    {"opener rebids 1NT", "1C P 1H P", "K32.Q3.AJ2.K5432", "1N",
     "1NT: 12\u201314 points, balanced; or no other call fits, 12\u201321 points"},
    {"opener bids game", "1H P 2H P", "A3.AKJ32.KQ2.K32", "4H",
     "4\u2665: to play, 17\u201321 points; or to play, at most 5 losers, 14\u201321 points"},
    // Blackwood
    {"Blackwood", "1H P 1S P 3S P", "AKQ32.32.KQ2.A32", "4N",
     "4NT: Blackwood, asks for aces, 4+ spades, forcing"},
    {"Blackwood answer", "1H P 1S P 3S P 4N P", "KJ32.AQ432.A2.32", "5H", "5♥: 2 aces"},
    {"slam after the answer", "1H P 1S P 3S P 4N P 5H P", "AKQ32.32.KQ2.A32", "6S", "6♠: to play"},
    {"sign off", "1H P 1S P 3S P 4N P 5D P", "AKQ32.32.KQ2.K32", "5S",
     "5♠: two aces missing, to play"},
    // Competition
    {"overcall", "1C", "KQJ32.K32.32.432", "1S", "1\u2660: overcall, 8\u201316 points, 5+ spades"},
    {"weak jump overcall", "1C", "KQJ832.32.432.32", "2S",
     "2\u2660: weak jump overcall, 6\u201310 points, 6+ spades"},
    {"1NT overcall", "1H", "AQ3.KJ2.KJ32.Q32", "1N", "1NT: strong, 15\u201318 points, balanced"},
    {"takeout double", "1H", "AQ32.2.KJ32.Q432", "X",
     "Double: takeout, 12+ points, at most 2 hearts, forcing; or strong, 17+ points"},
    {"negative double", "1C 1H", "KJ32.32.Q432.432", "X",
     "Double: negative, four cards in the other major, 6+ points, 4+ spades; or negative, 8+ points"},
    {"advancing a takeout double", "1H X P", "Q432.432.K32.432", "1S",
     "1\u2660: 0\u20138 points, 3+ spades"},
    {"raising an overcall", "1C 1S P", "K432.Q32.Q432.32", "2S",
     "2\u2660: raise, 7\u201310 points, 3+ spades"},
    {"redouble", "1H X", "KJ3.32.AQ32.J432", "XX", "Redouble: ten or more points, 10+ points"},
    {"balancing", "1D P P", "AJ32.K432.3.Q432", "X",
     "Double: takeout, 9+ points, at most 2 diamonds, forcing; or strong, 17+ points"},
    {"a strong hand doubles in the pass-out seat without the shape", "1D P P", "AKQ2.AQ32.32.KQ2",
     "X", "Double: takeout, 9+ points, at most 2 diamonds, forcing; or strong, 17+ points"},
    {"balancing over a weak two", "2H P P", "AQ32.2.KJ32.K432", "X",
     "Double: balancing, takeout, 13+ points, at most 2 hearts, forcing; or strong, 17+ points"},
    {"balancing over a weak two with a five-card suit", "2H P P", "AQJ32.32.K32.Q32", "2S",
     "2\u2660: balancing, 11\u201317 points, 5+ spades"},
    {"balancing over a three-level preempt", "3H P P", "AQ32.2.KJ32.Q432", "X",
     "Double: balancing, takeout, 12+ points, at most 2 hearts, forcing"},
    {"a six-card suit balances at four under the preempt", "3S P P", "32.K2.AQ3.KQJ432", "4C",
     "4\u2663: balancing, 12\u201318 points, 6+ clubs"},
    {"five trumps pass a takeout double for penalty", "1D X P", "32.432.KQJ98.K32", "P",
     "Pass: for penalty, 6+ points, 5+ diamonds"},
    // Shape: the rule of 20, support points, total points
    {"eleven points and five-four open a major", "", "AKJ32.K432.32.32", "1S",
     "1\u2660: 11\u201321 points, 5+ spades"},
    {"eleven points and five-three-three-two pass", "", "AKJ32.K32.432.32", "P",
     "Pass: no opening, 0\u201311 points"},
    {"a singleton makes a raise of three points", "1H P", "5.Q432.J8432.432", "2H",
     "2\u2665: simple raise, 6\u201310 support points, 3+ hearts"},
    {"a singleton makes eight points a limit raise", "1S P", "KJ32.3.Q8432.Q32", "3S",
     "3\u2660: limit raise, invitational, 10\u201312 support points, 4+ spades"},
    {"opener's singleton makes the raise a jump", "1D P 1S P", "AK32.3.AQ432.Q32", "3S",
     "3\u2660: invitational, 16\u201318 support points, 4+ spades"},
    {"a sixth heart makes seven points game after a transfer", "1N P 2D P 2H P",
     "32.KQ9432.Q32.32", "4H", "4\u2665: to play, 9\u201315 total points, 6+ hearts"},
    // No-trump: game from nine, slam by the points together
    {"nine points bid game opposite 1NT", "1N P", "K32.Q32.QJ32.J32", "3N",
     "3NT: to play, 9\u201314 points"},
    {"fifteen invite six no-trump", "1N P", "KQ2.AJ3.KJ32.Q32", "4N",
     "4NT: invites six no-trump, 15\u201316 points, balanced"},
    {"the invitation accepted with the top", "1N P 4N P", "AQ32.K42.KJ3.K32", "6N",
     "6NT: accepts the invitation, 16\u201317 points"},
    {"the invitation declined with the bottom", "1N P 4N P", "AQ32.K42.KJ3.Q32", "P",
     "Pass: declines the invitation, 15 points"},
    // Opposite 2NT: Stayman answered, and slam by the points together
    {"twelve invite six no-trump opposite 2NT", "2N P", "KQ2.AJ3.Q432.432", "4N",
     "4NT: invites six no-trump, 11\u201312 points, balanced"},
    {"fifteen bid six no-trump opposite 2NT", "2N P", "KQ2.AJ3.KQ32.432", "6N",
     "6NT: to play, 13\u201316 points, balanced"},
    {"2NT's invitation accepted with 21", "2N P 4N P", "AK32.KQ2.AQ3.QJ2", "6N",
     "6NT: accepts the invitation, 21 points"},
    {"2NT's invitation declined with 20", "2N P 4N P", "AK32.KQ2.AJ3.QJ2", "P",
     "Pass: declines the invitation, 20 points"},
    {"Stayman over 2NT answered with hearts", "2N P 3C P", "AK32.KQ32.AQ3.Q2", "3H",
     "3\u2665: four hearts, 4+ hearts"},
    {"Stayman over 2NT answered without a major", "2N P 3C P", "AK3.KQ3.AQ32.Q32", "3D",
     "3\u2666: no four-card major, at most 3 spades, at most 3 hearts"},
    {"eleven and the fit bid slam opposite 2NT", "2N P 3C P 3S P", "KJ32.Q32.K32.Q32", "6S",
     "6\u2660: to play, 11\u201316 points, 4+ spades"},
    {"seven and the fit bid game opposite 2NT", "2N P 3C P 3S P", "KJ32.Q32.J32.432", "4S",
     "4\u2660: to play, 5\u201310 points, 4+ spades"},
    {"no fit after Stayman over 2NT: 3NT", "2N P 3C P 3D P", "KJ3.Q432.J32.432", "3N",
     "3NT: to play, 5\u201310 points, balanced"},
    // Raises of a weak two and responses to a two-level overcall
    {"a weak two's top answers the 2NT ask with 3NT", "2D P 2N P", "32.K32.AQJ432.32", "3N",
     "3NT: top of the range, 8\u201310 points"},
    {"a weak two's bottom answers the 2NT ask in its suit", "2D P 2N P", "32.432.KQJ432.32", "3D",
     "3\u2666: bottom of the range, 5\u20137 points"},
    {"four trumps raise a weak two to game", "2S P", "K432.32.Q8432.32", "4S",
     "4\u2660: to play, 16+ points, 2+ spades; or preemptive raise, 0\u201315 points, 4+ spades"},
    {"three trumps raise over a two-level overcall", "1S 2D", "K32.Q432.432.J32", "2S",
     "2\u2660: raise, 6\u201310 points, 3+ spades"},
    {"four trumps jump over a two-level overcall", "1S 2D", "K432.Q432.32.J32", "3S",
     "3\u2660: preemptive raise, 6\u201310 points, 4+ spades"},
    {"a pass over a two-level overcall", "1S 2D", "32.KJ2.Q432.K432", "P", "Pass: 0\u20139 points"},
    // Competition: strong doubles and what the doubler says next, overcalls of a raised suit
    {"a strong hand doubles a weak two", "2H", "AKQ2.K32.AQ32.K2", "X",
     "Double: takeout, 13+ points, at most 2 hearts, forcing; or strong, 17+ points"},
    {"the doubler raises to game", "1H X P 1S P", "AQ32.32.AKQ2.KQ2", "4S",
     "4\u2660: to play, 19+ support points, 4+ spades"},
    {"the doubler shows a long suit", "1C X P 1D P", "AKJ432.AQ2.K2.32", "1S",
     "1\u2660: strong, 17+ points, 5+ spades"},
    {"the doubler's balanced eighteen", "1C X P 1H P", "AQ2.K32.AQ32.QJ2", "1N",
     "1NT: strong, 18 points, balanced"},
    {"a six-card suit over a raise", "1H P 2H", "KQJ932.32.K32.32", "2S",
     "2\u2660: overcall, 9\u201316 points, 6+ spades"},
    // The losing-trick count once a major is raised: A, K with a second card, Q with a third
    // win; of each suit's first three cards the rest lose.
    {"five losers bid game after the raise", "1H P 2H P", "A.AKJ432.KJ32.32", "4H",
     "4\u2665: to play, 17\u201321 points; or to play, at most 5 losers, 14\u201321 points"},
    {"seven losers only try for game", "1H P 2H P", "A3.AKJ32.Q32.J32", "3H",
     "3\u2665: invitational, 15\u201316 points"},
    {"eight losers accept the game try with six points", "1H P 2H P 3H P", "K32.Q432.5.J5432", "4H",
     "4\u2665: accepts the invitation, 8\u201310 points; or accepts the invitation, at most 8 "
     "losers, 6\u20137 points"},
    {"ten losers decline it", "1H P 2H P 3H P", "K32.Q432.532.J54", "P",
     "Pass: declines the invitation, 6\u20137 points"},
    {"six losers accept the limit raise with thirteen", "1S P 3S P", "AKJ32.3.KQ32.432", "4S",
     "4\u2660: accepts the invitation, 14\u201321 points; or accepts the invitation, at most 6 "
     "losers, 11\u201313 points"},
    {"responder's fifth trump and seven losers bid game over the raise", "1D P 1S P 2S P",
     "KQ932.3.Q32.K432", "4S",
     "4\u2660: to play, 14\u201318 points; or to play, at most 7 losers, 10\u201313 points, 5+ "
     "spades"},
    {"twelve tricks by the losers ask for aces", "1H P 1S P 3S P", "AKJ32.3.KQ32.432", "4N",
     "4NT: Blackwood, asks for aces, 4+ spades, forcing"},
    {"a strong opener raises to game whatever its shortness adds", "1D P 1S P", "AQ82.AQ75.AKJ32.",
     "4S", "4\u2660: to play, 19+ support points, 4+ spades"},
};

// Checks both directions of the system for each case: from hand to call, and from call back to a
// description. The description has to admit the hand that made the call, so the two cannot drift
// apart unnoticed.
TEST(BiddingSystem, EachHandMakesItsCallAndTheCallShowsItsMeaning)
{
    for (const BidCase& c : bidCases) {
        const int seat = AuctionTurn(CallsOf(c.calls), 0);
        const DealRecord deal = DealWith(seat, HandOf(c.hand), c.calls);
        // A case expects a single call; at() throws if the text holds none.
        const CallCode expected = CallsOf(c.call).at(0);
        const CallCode chosen = ChooseCall(deal, seat);
        // Names are compared rather than codes so that a failure prints the calls readably.
        EXPECT_EQ(CallName(chosen), CallName(expected)) << c.what;
        std::vector<CallCode> after = deal.calls;
        after.push_back(expected);
        // The meaning is asked of the expected call, not the chosen one, so a wrong choice does
        // not also fail the text check. The old length of the auction is the index of the call
        // just appended.
        const CallMeaning meaning = MeaningOf(after, deal.dealer, deal.calls.size());
        EXPECT_EQ(meaning.text, c.meaning) << c.what;
        EXPECT_TRUE(meaning.isKnown) << c.what;
        EXPECT_TRUE(meaning.range.Admits(FeaturesOf(HandOf(c.hand)))) << c.what;
    }
}

// Where no entry fits, the robot places the contract by the points together.
TEST(BiddingSystem, WhereTheTableIsSilentTheFitAndThePointsTogetherPlaceTheContract)
{
    const struct {
        const char* what;
        const char* calls;
        const char* hand;
        const char* call;
    } cases[] = {
        // Against the opponents' bids a fit of nine or more competes one level above the law
        // of total tricks: nine trumps to four, ten to five.
        {"four trumps with a weak two compete to five", "2S 3H", "K432.32.Q8432.32", "5S"},
        {"three trumps compete to four", "2S 3H", "K43.432.Q8432.Q2", "4S"},
        // Not vulnerable (as these deals are), an eight-card fit competes to three.
        {"two trumps compete to three", "2S 3H", "K4.432.Q8432.Q32", "3S"},
        // The partner of a balancing double bids though no entry fits eleven points.
        {"the doubler's partner bids the cheaper four-card suit", "2S P P X P", "853.AT76.JT.AQ73",
         "3H"},
        // The opponents outbid the side's game: 20 points together double.
        {"a sacrifice over game is doubled", "1S P 2S 3H 4S 5H", "K32.32.KQ32.J432", "X"},
        // 16 points and shortness opposite 15 or more with a fit: slam.
        {"slam after Jacoby's extras", "1S P 2N P 3S P", "KQ32.A32.KQ2.Q32", "6S"},
        {"thirteen opposite the extras settle for game", "1S P 2N P 3S P", "KQ32.K32.K32.Q32", "4S"},
        // With a fit 28 high-card points together are enough when shape makes 30.
        {"sixteen and a singleton opposite Jacoby's minimum bid slam", "1S P 2N P 4S P",
         "AKQ2.K32.KJ432.2", "6S"},
        {"sixteen and a doubleton opposite Jacoby's minimum pass", "1S P 2N P 4S P",
         "AKQ2.K32.KJ43.32", "P"},
        // Four of a minor is no game: raised minors go to three no-trump or to five, and a
        // strong hand opposite a weak two in diamonds asks with 2NT.
        {"a raised minor with the values for game goes to 3NT", "1C P 1D P 2D P", "A2.K32.KQ432.Q32",
         "3N"},
        {"opener's minor with three trumps and shortness goes to five", "1C P 1H P 2C P",
         "A2.AQ432.K.Q5432", "5C"},
        {"a strong hand opposite a weak two in diamonds asks", "2D P", "AKQ2.AK32.32.K32", "2N"},
    };
    for (const auto& c : cases) {
        const int seat = AuctionTurn(CallsOf(c.calls), 0);
        const DealRecord deal = DealWith(seat, HandOf(c.hand), c.calls);
        EXPECT_EQ(CallName(ChooseCall(deal, seat)), CallName(CallsOf(c.call).at(0))) << c.what;
    }
}

// Covers calls that get a description although isKnown is false, along with two passes that are
// known. In the second case partner's 1S promised five, so three more make the eight.
TEST(BiddingSystem, CallsOutsideTheTableReadNaturally)
{
    const struct {
        const char* calls;
        const char* meaning;
        bool isKnown;
    } cases[] = {
        {"1S P 2C P 2D P 3D", "3\u2666: 4+ diamonds", false}, // partner's four: eight together
        {"1S P 2C P 2D P 3S", "3\u2660: 3+ spades", false},   // partner's five
        {"1S P 2C P 2S P 3C", "3\u2663: 5+ clubs", false},    // own suit again
        {"1S P 2C P 2S P 3H", "3\u2665: 4+ hearts", false},   // a new suit
        {"1N P 2C P 2H P 7N", "7NT", false},                  // nothing in particular
        {"1C P 1H P 1N P P", "Pass: 6\u201310 points", true},
        {"P P P", "Pass: no opening, 0\u201311 points", true},
    };
    for (const auto& c : cases) {
        const std::vector<CallCode> calls = CallsOf(c.calls);
        // The last call is the one explained, the earlier ones being its context; a case therefore
        // needs at least one call.
        const CallMeaning meaning = MeaningOf(calls, 0, calls.size() - 1);
        EXPECT_EQ(meaning.text, c.meaning) << c.calls;
        EXPECT_EQ(meaning.isKnown, c.isKnown) << c.calls;
    }
    // Dealer changes only who sits where, not what the calls say.
    const std::vector<CallCode> calls = CallsOf("P 1N");
    // Index 1 is the 1N in both readings; only the seat that made it differs.
    EXPECT_EQ(MeaningOf(calls, 2, 1).text, MeaningOf(calls, 0, 1).text);
}

// Ranges come back indexed by seat, not by order of calling, and lengths by suit from clubs, 0, to
// spades, 3.
TEST(BiddingSystem, AuctionRangesNarrowEachSeatsCallsTogether)
{
    // North opens 1NT and answers Stayman with 2S: 15-17, balanced, four or five spades.
    const std::vector<CallCode> calls = CallsOf("1N P 2C P 2S P");
    const std::array<HandRange, 4> ranges = AuctionRanges(calls, 0);
    EXPECT_EQ(ranges[0].minPoints, 15);
    EXPECT_EQ(ranges[0].maxPoints, 17);
    EXPECT_EQ(ranges[0].minLength[3], 4);
    // The 2S answer alone says only 4+ spades, so this upper limit shows that the earlier 1NT
    // still counts.
    EXPECT_EQ(ranges[0].maxLength[3], 5);
    EXPECT_EQ(ranges[0].maxLength[2], 3);
    EXPECT_EQ(ranges[2].minPoints, 8); // Stayman
    // Dealer East: the same calls are East's and West's.
    EXPECT_EQ(AuctionRanges(calls, 1)[1], ranges[0]);

    // A person who opens 1NT and then passes partner's transfer breaks the
    // system: the seat's range falls back to the widest of its calls.
    const std::array<HandRange, 4> broken = AuctionRanges(CallsOf("1N P 2D P P"), 0);
    // Only non-emptiness is required here, not the exact limits of the fallback.
    EXPECT_FALSE(broken[0].IsEmpty());
}

// A deal with a random dealer, vulnerability and hands, nothing called yet.
DealRecord RandomDeal(std::mt19937& random)
{
    DealRecord deal;
    deal.dealer = static_cast<int>(random() % 4);
    deal.vulnerable = {random() % 2 == 0, random() % 2 == 0};
    PackOrder pack;
    for (unsigned k = 0; k < cardsPerDeck; ++k)
        pack[k] = static_cast<CardId>(k);
    std::shuffle(pack.begin(), pack.end(), random);
    deal.hands = HandsDealtFrom(pack);
    return deal;
}

TEST(BiddingSystem, RobotsCallLegallyAndRangesStayNonEmptyOnRandomDeals)
{
    std::mt19937 random(23);
    int contracts = 0;
    for (int round = 0; round < 300; ++round) {
        DealRecord deal = RandomDeal(random);
        // Some seats call at random, as people who do not play the system might.
        const unsigned people = static_cast<unsigned>(random() % 16);
        while (!AuctionIsDone(deal.calls)) {
            const int seat = AuctionTurn(deal.calls, deal.dealer);
            CallCode call;
            if ((people >> seat) & 1u) {
                const std::vector<CallCode> legal = LegalCalls(deal.calls);
                call = random() % 2 == 0 ? passCall : legal[random() % legal.size()];
            } else
                call = ChooseCall(deal, seat);
            ASSERT_TRUE(IsLegalCall(deal.calls, call)) << "round " << round;
            deal.calls.push_back(call);
            for (const HandRange& range : AuctionRanges(deal.calls, deal.dealer))
                ASSERT_FALSE(range.IsEmpty()) << "round " << round;
            ASSERT_LE(deal.calls.size(), 4u * 36u);
        }
        contracts += LastBid(deal.calls).level > 0 ? 1 : 0;
        EXPECT_FALSE(MeaningOf(deal.calls, deal.dealer, 0).text.empty());
    }
    // Robots bid most deals: they are not a pass-out machine.
    EXPECT_GT(contracts, 200);
}

} // namespace

namespace {

// What a call shows is what the card play's sampler deals the caller, so
// the robots' own calls must fit it. A call of the table's fallback (game or
// a part score by the points together, or a pass where no entry fits the
// hand) may land on a call whose entry says less, as may an eleven-point
// opener's later calls: at most one call in a hundred may miss its range.
// The table as it was before every call's entries were read together missed
// 207 of 8,711 on these deals.
TEST(BiddingSystem, RobotsCallsFitWhatTheyShow)
{
    std::mt19937 random(7);
    int checked = 0, misfits = 0;
    std::string examples;
    for (int round = 0; round < 2000; ++round) {
        DealRecord deal = RandomDeal(random);
        while (!AuctionIsDone(deal.calls)) {
            const int seat = AuctionTurn(deal.calls, deal.dealer);
            deal.calls.push_back(ChooseCall(deal, seat));
            const CallMeaning meaning = MeaningOf(deal.calls, deal.dealer, deal.calls.size() - 1);
            if (!meaning.isKnown)
                continue;
            ++checked;
            if (meaning.range.Admits(FeaturesOf(deal.hands[seat])))
                continue;
            if (++misfits <= 5) {
                for (const CallCode& c : deal.calls)
                    examples += CallName(c) + " ";
                examples += "| " + meaning.text + "\n";
            }
        }
    }
    EXPECT_GT(checked, 8000);
    EXPECT_LE(misfits * 100, checked) << misfits << " of " << checked << ", e.g.\n" << examples;
}

} // namespace
