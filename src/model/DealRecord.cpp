/*
 * Answers questions about a deal by working them out afresh from its record; no result is stored,
 * so adding a call or a card is all it takes to move a deal on. The played cards are one flat
 * list, and the tricks are rebuilt from it by asking who was dealt each card; the turn, the
 * playable cards and the tricks won rest on that. The tricks take their trump from the last bid,
 * so they mean something only once the auction is done. A record from outside should pass the
 * replay in IsConsistent first, since the other functions rely on its rules.
 */
#include "model/DealRecord.h"

#include "core/Assert.h"

#include <algorithm>

bool operator==(const DealRecord& a, const DealRecord& b)
{
    return a.board == b.board && a.dealer == b.dealer && a.vulnerable == b.vulnerable &&
           a.hands == b.hands && a.calls == b.calls && a.played == b.played &&
           a.claimed == b.claimed;
}

bool operator==(const TrickRecord& a, const TrickRecord& b)
{
    return a.leader == b.leader && a.cards == b.cards && a.winner == b.winner && a.count == b.count;
}

bool IsAuctionDone(const DealRecord& deal)
{
    return AuctionIsDone(deal.calls);
}

bool IsPassedOut(const DealRecord& deal)
{
    return AuctionIsPassedOut(deal.calls);
}

Contract ContractOf(const DealRecord& deal)
{
    Contract contract;
    if (!IsAuctionDone(deal) || IsPassedOut(deal))
        return contract;
    const CallCode bid = LastBid(deal.calls);
    contract.level = bid.level;
    contract.strain = bid.strain;
    contract.multiplier = AuctionMultiplier(deal.calls);
    contract.declarer = AuctionDeclarer(deal.calls, deal.dealer);
    return contract;
}

std::vector<TrickRecord> TricksOf(const DealRecord& deal)
{
    std::vector<TrickRecord> tricks;
    const int trump = LastBid(deal.calls).strain;
    for (CardId card : deal.played) {
        const int seat = HolderOf(deal, card);
        // A card nobody was dealt has no seat to index by. CanPlay refuses such a card, so it does
        // not reach the played list that way.
        VB_ASSERT(seat < 4);
        // The first card of a trick names its leader: in a legal play the
        // declarer's left-hand opponent, then the winner of the trick before.
        if (tricks.empty() || tricks.back().IsDone()) {
            tricks.emplace_back();
            tricks.back().leader = seat;
        }
        TrickRecord& trick = tricks.back();
        VB_ASSERT(trick.cards[static_cast<unsigned>(seat)] == noCardId);
        trick.cards[static_cast<unsigned>(seat)] = card;
        // The winner stays noSeat until the fourth card is in, and that is what IsDone tests.
        if (++trick.count < cardsPerTrick)
            continue;
        // The arrays run by seat, not by order of play, so the leader goes along to tell which
        // suit was led.
        std::array<int, 4> values{};
        std::array<int, 4> suits{};
        for (unsigned s = 0; s < 4; ++s) {
            values[s] = CardValue(trick.cards[s]);
            suits[s] = CardSuit(trick.cards[s]);
        }
        trick.winner = TrickWinner(values, suits, trick.leader, trump);
    }
    return tricks;
}

bool IsPlayComplete(const DealRecord& deal)
{
    return deal.played.size() >= cardsPerDeck;
}

bool IsPlayOver(const DealRecord& deal)
{
    return deal.claimed || IsPlayComplete(deal);
}

bool IsDealFinished(const DealRecord& deal)
{
    return IsPassedOut(deal) || IsPlayOver(deal);
}

unsigned TricksRemaining(const DealRecord& deal)
{
    // The division drops a trick in progress, so it counts as remaining: after 22 cards 22 / 4 is
    // 5, and 13 - 5 leaves 8.
    return cardsPerHand - static_cast<unsigned>(deal.played.size() / 4);
}

std::array<unsigned, 2> TricksWon(const DealRecord& deal)
{
    std::array<unsigned, 2> won{0, 0};
    const int declarer = AuctionDeclarer(deal.calls, deal.dealer);
    // Partners sit two seats apart, so an even sum means the declaring side won. With East (1)
    // declaring, West (3) gives 4 % 2 = 0 and South (2) gives 3 % 2 = 1.
    for (const TrickRecord& trick : TricksOf(deal))
        if (trick.IsDone())
            ++won[static_cast<unsigned>((trick.winner + declarer) % 2)];
    if (deal.claimed)
        won[0] += TricksRemaining(deal);
    return won;
}

namespace {

// The seat to play once the auction is done, given the tricks so far.
int SeatToPlay(const DealRecord& deal, const std::vector<TrickRecord>& tricks)
{
    if (tricks.empty())
        return (AuctionDeclarer(deal.calls, deal.dealer) + 1) % 4;
    const TrickRecord& last = tricks.back();
    if (last.IsDone())
        return last.winner;
    // Play goes round by rising seat number: led by South (2) with three cards down, the next seat
    // is (2 + 3) % 4 = 1, East.
    return (last.leader + static_cast<int>(last.count)) % 4;
}

} // namespace

int SeatToAct(const DealRecord& deal)
{
    if (!IsAuctionDone(deal))
        return AuctionTurn(deal.calls, deal.dealer);
    // Whether the play has ended is not asked here: after the last card this still gives the
    // winner of the thirteenth trick.
    return SeatToPlay(deal, TricksOf(deal));
}

std::vector<CardId> HeldCards(const DealRecord& deal, int seat)
{
    VB_ASSERT(seat >= 0 && seat < 4);
    std::vector<CardId> held;
    // The dealt hands are not reduced as cards are played, so what is held is the dealt hand less
    // the played list.
    for (CardId card : deal.hands[static_cast<unsigned>(seat)])
        if (std::find(deal.played.begin(), deal.played.end(), card) == deal.played.end())
            held.push_back(card);
    return held;
}

int HolderOf(const DealRecord& deal, CardId card)
{
    // The search is in the hands as dealt, so it also finds the holder of a card already played;
    // TricksOf depends on that.
    for (unsigned seat = 0; seat < 4; ++seat) {
        const auto& hand = deal.hands[seat];
        if (std::find(hand.begin(), hand.end(), card) != hand.end())
            return static_cast<int>(seat);
    }
    return noSeat;
}

bool CanPlay(const DealRecord& deal, CardId card)
{
    if (card >= cardsPerDeck || !IsAuctionDone(deal) || IsPassedOut(deal) || IsPlayOver(deal))
        return false;
    // For a card in no hand this is noSeat, which fails the turn check below before it could be
    // used as an index.
    const int seat = HolderOf(deal, card);
    const auto isPlayed = [&deal](CardId c) {
        return std::find(deal.played.begin(), deal.played.end(), c) != deal.played.end();
    };
    if (isPlayed(card))
        return false;
    const std::vector<TrickRecord> tricks = TricksOf(deal);
    if (seat != SeatToPlay(deal, tricks))
        return false;
    // Stays noSuit when the card would lead to a new trick, as there is then no suit to follow.
    int led = noSuit;
    if (!tricks.empty() && !tricks.back().IsDone())
        led = CardSuit(tricks.back().cards[static_cast<unsigned>(tricks.back().leader)]);
    // The suits still held, the card in question included, since it is not in the played list yet.
    std::vector<int> suits;
    for (CardId c : deal.hands[static_cast<unsigned>(seat)])
        if (!isPlayed(c))
            suits.push_back(CardSuit(c));
    return FollowsSuit(CardSuit(card), suits, led);
}

unsigned HonoursOf(const DealRecord& deal, int seat, int strain)
{
    VB_ASSERT(seat >= 0 && seat < 4);
    std::vector<std::pair<int, int>> dealt;
    for (CardId card : deal.hands[static_cast<unsigned>(seat)])
        dealt.emplace_back(CardValue(card), CardSuit(card));
    return HonoursInHand(dealt, strain);
}

ScoreRow ScoreDeal(const DealRecord& deal, const std::vector<ScoreRow>& rowsBefore)
{
    // The side of a row is the declarer's, also while the bidding runs or
    // after a pass-out (North then, as there is no bid).
    const int declarer = AuctionDeclarer(deal.calls, deal.dealer);
    const auto side = static_cast<unsigned>(declarer % 2);
    const CallCode bid = LastBid(deal.calls);
    const bool isPassedOut = IsPassedOut(deal);

    ScoreRow row;
    // A deal ended in the bidding or partway through the play has no result: the row keeps its
    // defaults, and only the side and any honours are filled in below.
    if (bid.level > 0 && (isPassedOut || IsPlayOver(deal))) {
        const std::array<unsigned, 2> won = TricksWon(deal);
        row = ScoreContract(bid.level, bid.strain, AuctionMultiplier(deal.calls),
                            SideIsVulnerable(rowsBefore, side),
                            SideIsVulnerable(rowsBefore, 1 - side), static_cast<int>(won[0]),
                            PartscoreSoFar(rowsBefore, side));
    }
    // Set after the contract is scored, because that assignment replaces the whole row.
    row.side = static_cast<std::uint8_t>(side);
    if (IsAuctionDone(deal) && !isPassedOut) {
        // The seat is reduced here so that callers can add to the declarer freely: for West, 3 + 3
        // = 6 becomes 2, South.
        const auto honours = [&](int seat) { return HonoursOf(deal, seat % 4, bid.strain); };
        const unsigned declaring = honours(declarer) + honours(declarer + 2);
        const unsigned defending = honours(declarer + 1) + honours(declarer + 3);
        // Honours stand first in their columns, before the contract's points.
        if (declaring > 0)
            row.above.insert(row.above.begin(), declaring);
        if (defending > 0)
            row.aboveOther.insert(row.aboveOther.begin(), defending);
    }
    return row;
}

bool IsConsistent(const DealRecord& deal)
{
    if (deal.board < 1 || deal.dealer < 0 || deal.dealer > 3)
        return false;
    // Must come before the replay, which looks up each card's holder in these hands.
    if (!IsWholePack(OrderDealing(deal.hands)))
        return false;
    DealRecord replay = deal;
    replay.calls.clear();
    replay.played.clear();
    // CanPlay refuses every card once a deal is claimed, so a copy left claimed would fail at its
    // first card.
    replay.claimed = false;
    // Each call is judged against the calls before it alone, and then joins them; the cards below
    // go the same way. A card in a deal whose auction never finished fails there, because CanPlay
    // wants the auction done.
    for (const CallCode& call : deal.calls) {
        if (!IsCall(call) || !IsLegalCall(replay.calls, call))
            return false;
        replay.calls.push_back(call);
    }
    for (CardId card : deal.played) {
        if (!CanPlay(replay, card))
            return false;
        replay.played.push_back(card);
    }
    // A claim ends a play under way.
    return !deal.claimed || (IsAuctionDone(deal) && !IsPassedOut(deal) && !IsPlayComplete(deal));
}

CardsFault FaultOfCards(const PackOrder& cards)
{
    std::array<bool, cardsPerDeck> seen{};
    for (CardId card : cards) {
        // The range is tested first because the id is the index into seen.
        if (card >= cardsPerDeck)
            return CARDS_NO_SUCH_CARD;
        if (seen[card])
            return CARDS_TWICE;
        seen[card] = true;
    }
    // As many cards as the pack holds, all in range and none twice, can only be each card once.
    return CARDS_WHOLE;
}

bool IsWholePack(const PackOrder& cards)
{
    return FaultOfCards(cards) == CARDS_WHOLE;
}

DealtHands HandsDealtFrom(const PackOrder& order)
{
    DealtHands hands{};
    // Position 17, for example, is hand 17 / 13 = 1, place 17 % 13 = 4. OrderDealing is the exact
    // inverse, so either form can be rebuilt from the other.
    for (unsigned k = 0; k < cardsPerDeck; ++k)
        hands[k / cardsPerHand][k % cardsPerHand] = order[k];
    return hands;
}

PackOrder OrderDealing(const DealtHands& hands)
{
    PackOrder order{};
    for (unsigned k = 0; k < cardsPerDeck; ++k)
        order[k] = hands[k / cardsPerHand][k % cardsPerHand];
    return order;
}

bool IsSameDealing(const DealRecord& a, const DealRecord& b)
{
    return a.board == b.board && a.dealer == b.dealer && a.hands == b.hands;
}
