#pragma once
// One deal of rubber bridge as a plain value: who dealt, who was vulnerable,
// the four hands as dealt, the calls and the cards played. Everything else
// (whose turn it is, the contract, the tricks and their winners, the result)
// is derived from it by the functions below and those of model/Rules.h.

#include "model/Rules.h"

#include <array>
#include <cstdint>
#include <vector>

// A card of the 52 by identity: value * 4 + suit (value 0 two .. 12 ace,
// suit 0 clubs .. 3 spades), so that a fresh pack lies in id order.
using CardId = std::uint8_t;
constexpr CardId noCardId = cardsPerDeck;

constexpr CardId MakeCardId(int value, int suit)
{
    return static_cast<CardId>(value * 4 + suit);
}
constexpr int CardValue(CardId id)
{
    return id / 4;
}
constexpr int CardSuit(CardId id)
{
    return id % 4;
}

// A pack's cards from position 0 on, and four hands of thirteen by seat.
using PackOrder = std::array<CardId, cardsPerDeck>;
using DealtHands = std::array<std::array<CardId, cardsPerHand>, 4>;

// What keeps cards from being each of the 52 cards once: none, a card id
// that is no card, or a card twice (the first found, in order).
enum CardsFault { CARDS_WHOLE, CARDS_NO_SUCH_CARD, CARDS_TWICE };
CardsFault FaultOfCards(const PackOrder& cards);
bool IsWholePack(const PackOrder& cards);

// Dealing: pack positions 13 * seat to 13 * seat + 12 go to seat. The hands
// a pack in `order` gives, and the order that gives `hands`.
DealtHands HandsDealtFrom(const PackOrder& order);
PackOrder OrderDealing(const DealtHands& hands);

struct DealRecord {
    unsigned board = 1; // 1 for the evening's first deal
    int dealer = 0;     // 0 North .. 3 West
    // By side (0 North-South, 1 East-West): a game won in the rubber in
    // progress when the deal was dealt.
    std::array<bool, 2> vulnerable{};
    // By seat: the thirteen cards as dealt (pack positions 13 * seat on).
    DealtHands hands{};
    std::vector<CallCode> calls;
    std::vector<CardId> played; // in the order played
    // The declaring side claimed every trick not yet won, the one in
    // progress included, and the defenders let the claim stand: the play
    // ends with the cards played so far.
    bool claimed = false;

    friend bool operator==(const DealRecord& a, const DealRecord& b);
    friend bool operator!=(const DealRecord& a, const DealRecord& b) { return !(a == b); }
};

// Whether a and b are the same dealing: board, dealer and hands (whatever
// has been called and played in them).
bool IsSameDealing(const DealRecord& a, const DealRecord& b);

// One trick as played so far.
struct TrickRecord {
    int leader = noSeat; // before the lead
    // By seat; noCardId where the seat has not played.
    std::array<CardId, 4> cards{noCardId, noCardId, noCardId, noCardId};
    int winner = noSeat; // while incomplete
    unsigned count = 0; // cards played to it

    bool IsDone() const { return winner != noSeat; }
    friend bool operator==(const TrickRecord& a, const TrickRecord& b);
};

// The contract the auction reached; level 0 for none (bidding runs, or passed out).
struct Contract {
    int level = 0;
    int strain = 0;     // of the last bid; 0 without one, as the trump lookups expect
    int multiplier = 1; // 1, 2 doubled, 4 redoubled
    int declarer = 0;   // 0 North while there is no bid
};

bool IsAuctionDone(const DealRecord& deal);
bool IsPassedOut(const DealRecord& deal);
Contract ContractOf(const DealRecord& deal);

// The tricks played so far, in order; the last may be incomplete. Empty
// until the first card.
std::vector<TrickRecord> TricksOf(const DealRecord& deal);
// All 52 cards played.
bool IsPlayComplete(const DealRecord& deal);
// The play is over: all 52 cards played, or the rest claimed.
bool IsPlayOver(const DealRecord& deal);
// Passed out, or the play over.
bool IsDealFinished(const DealRecord& deal);
// The tricks not yet won, the one in progress included.
unsigned TricksRemaining(const DealRecord& deal);
// Tricks won by the declaring side and by the defenders; after a claim the
// declaring side has the tricks claimed too.
std::array<unsigned, 2> TricksWon(const DealRecord& deal);

// The seat to act: the bidder while the auction runs, then the opening
// leader (the declarer's left-hand opponent), then the winner of the last
// trick or the next seat to play to the trick in progress.
int SeatToAct(const DealRecord& deal);

// The cards `seat` still holds, in dealt order.
std::vector<CardId> HeldCards(const DealRecord& deal, int seat);
// The seat that was dealt `card`; noSeat for a card not dealt.
int HolderOf(const DealRecord& deal, CardId card);

// Whether `card` may be played now: the auction is done and not passed out,
// the play is not over, the card's holder is on turn and still holds it,
// and it follows suit or its holder has none of the led suit.
bool CanPlay(const DealRecord& deal, CardId card);

// The honour bonus held in `seat`'s thirteen cards as dealt for `strain`.
unsigned HonoursOf(const DealRecord& deal, int seat, int strain);

// The score row of a deal ended now, given the rows recorded before it:
// honours once the auction is done, the contract's result only when the deal
// is finished (a deal ended early keeps its honours alone).
ScoreRow ScoreDeal(const DealRecord& deal, const std::vector<ScoreRow>& rowsBefore);

// Whether a record read from outside can stand for a deal: board from 1,
// dealer 0 to 3, each of the 52 cards dealt once, every call legal in its
// turn and every card playable in its turn, and a claim only during the
// play. The functions above expect such a record.
bool IsConsistent(const DealRecord& deal);
