// A deal as a plain record: the auction and the play read from it, the
// honours and the score row of a deal ended at any point; then the same
// readings held against the widget deal of a real table, and the table run
// from a script for the game model's tests (TableTrace.h).

#include "game/DealRecord.h"

#include "TableTrace.h"
#include "support/Render.h"
#include "table/Table.h"

#include "support/ScoreRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Builds deals as plain records of hands, calls and cards played, and checks what is derived from
// them: whose turn it is, the contract, the legal cards, the tricks, the honours and the score
// row. The first tests use hands simple enough to work out on paper. The later ones drive a real
// Table with seeded scripts, rebuild each deal's record from the widgets with RecordOf, and
// compare the two readings. RunTableScript and TakeStep at the end do the driving and collect the
// trace those tests read.
constexpr int C = 0, D = 1, H = 2, S = 3, NT = 4;
// Seats are numbered in turn order, so the next to act is (seat + 1) % 4, and seat % 2 gives the
// side: 0 for North-South, 1 for East-West.
constexpr int north = 0, east = 1, south = 2, west = 3;
// Values start with the two as 0, so a ten is 8 and the ace 12.
constexpr int jack = 9, queen = 10, king = 11, ace = 12;

CallCode Bid(int level, int strain)
{
    return {level, strain};
}

// Each seat holds one whole suit, two to ace: suits[seat].
DealRecord SuitPerSeat(std::array<int, 4> suits, int dealer)
{
    DealRecord deal;
    deal.dealer = dealer;
    // The card of value k lands at index k, so hands[north][ace] really is North's ace. The
    // honours test swaps cards by that index.
    for (unsigned seat = 0; seat < 4; ++seat)
        for (unsigned k = 0; k < cardsPerHand; ++k)
            deal.hands[seat][k] = MakeCardId(static_cast<int>(k), suits[seat]);
    return deal;
}

// Every seat holds cards of every suit: card (value, suit) to seat (value + suit) % 4.
DealRecord MixedHands(int dealer)
{
    DealRecord deal;
    deal.dealer = dealer;
    // The next free place in each hand. Each suit gives four cards to the seat with the suit's own
    // number (values 0, 4, 8 and 12) and three to each of the others, so the hands fill to exactly
    // 4 + 3 + 3 + 3 = 13.
    std::array<unsigned, 4> filled{};
    for (CardId id = 0; id < cardsPerDeck; ++id) {
        const auto seat = static_cast<unsigned>((CardValue(id) + CardSuit(id)) % 4);
        deal.hands[seat][filled[seat]++] = id;
    }
    return deal;
}

// The lowest playable card, by id; noCardId when none.
CardId LowestPlayable(const DealRecord& deal)
{
    // CanPlay looks at the seat whose turn it is, so the search runs over the whole pack and still
    // finds only that seat's cards. The same record gives the same card each time.
    for (CardId id = 0; id < cardsPerDeck; ++id)
        if (CanPlay(deal, id))
            return id;
    return noCardId;
}

// Plays on by appending legal cards, with the turn worked out afresh from the record before each
// one. The auction must have ended in a contract, or no card is playable. A failed ASSERT leaves
// this helper only; the calling test goes on with the cards played so far.
void PlayLowest(DealRecord& deal, unsigned count)
{
    for (unsigned k = 0; k < count; ++k) {
        const CardId card = LowestPlayable(deal);
        ASSERT_NE(card, noCardId) << "card " << k;
        deal.played.push_back(card);
    }
}

// ---- The auction read from the calls ----

struct AuctionCase {
    const char* name;
    int dealer;
    std::vector<CallCode> calls;
    bool done;
    bool passedOut;
    // Who calls next, or, once there is a contract, who plays the next card.
    int seatToAct;
    Contract contract;
};

TEST(DealRecordAuction, TurnContractAndEndFollowTheCalls)
{
    const CallCode p = passCall, x = doubleCall, xx = redoubleCall;
    // Call k is made by seat (dealer + k) % 4. In the last case South opens one club, West doubles
    // and North raises to two clubs: South named clubs first and so declares, West leads, and the
    // multiplier is back from 2 to 1.
    const AuctionCase cases[] = {
        {"no call yet", east, {}, false, false, east, {}},
        {"bidding runs", north, {p, Bid(1, H)}, false, false, south, {}},
        {"three passes only", west, {p, p, p}, false, false, south, {}},
        // The widgets name East after a pass-out, as if North had declared.
        {"passed out", south, {p, p, p, p}, true, true, east, {}},
        // Play opens with the declarer's left-hand opponent.
        {"one heart by East", north, {p, Bid(1, H), p, p, p}, true, false, south, {1, H, 1, east}},
        // West bid the spades first, so West declares East's final bid.
        {"partner's suit",
         north,
         {p, p, p, Bid(1, S), p, Bid(2, S), p, p, p},
         true,
         false,
         north,
         {2, S, 1, west}},
        {"redoubled", north, {Bid(1, NT), x, xx, p, p, p}, true, false, east, {1, NT, 4, north}},
        {"doubled, then a new bid clears it",
         south,
         {Bid(1, C), x, Bid(2, C), p, p, p},
         true,
         false,
         west,
         {2, C, 1, south}},
    };
    for (const AuctionCase& c : cases) {
        SCOPED_TRACE(c.name);
        DealRecord deal = MixedHands(c.dealer);
        deal.calls = c.calls;
        EXPECT_EQ(IsAuctionDone(deal), c.done);
        EXPECT_EQ(IsPassedOut(deal), c.passedOut);
        EXPECT_EQ(SeatToAct(deal), c.seatToAct);
        const Contract contract = ContractOf(deal);
        EXPECT_EQ(contract.level, c.contract.level);
        EXPECT_EQ(contract.strain, c.contract.strain);
        EXPECT_EQ(contract.multiplier, c.contract.multiplier);
        EXPECT_EQ(contract.declarer, c.contract.declarer);
        // A record must count as consistent at any stage, with no calls at all or halfway through
        // the bidding.
        EXPECT_TRUE(IsConsistent(deal));
        // No card may be played before the play begins, nor after a pass-out.
        EXPECT_EQ(LowestPlayable(deal) == noCardId, !c.done || c.passedOut);
    }
}

// ---- The play read from the cards ----

TEST(DealRecordPlay, TheOpeningLeaderLeadsAndTheTrumpWins)
{
    // North declares spades holding them all; East leads a heart.
    DealRecord deal = SuitPerSeat({S, H, C, D}, north);
    deal.calls = {Bid(1, S), passCall, passCall, passCall};
    // Before the lead there is no trick at all, not an empty one.
    EXPECT_TRUE(TricksOf(deal).empty());
    EXPECT_EQ(SeatToAct(deal), east);
    // East holds all the hearts and nothing else, so the playable cards of the whole pack are
    // exactly the hearts.
    for (CardId id = 0; id < cardsPerDeck; ++id)
        EXPECT_EQ(CanPlay(deal, id), CardSuit(id) == H) << int(id);

    // In playing order: East the seven of hearts, South the ace of clubs, West the two of
    // diamonds. Three cards make an unfinished trick, so the turn passes to North.
    deal.played = {MakeCardId(5, H), MakeCardId(ace, C), MakeCardId(0, D)};
    EXPECT_EQ(SeatToAct(deal), north);
    EXPECT_FALSE(CanPlay(deal, MakeCardId(4, H))) << "East has played to this trick";
    // North has no heart and ruffs with the lowest trump, which beats even the ace of clubs.
    deal.played.push_back(MakeCardId(0, S));
    const std::vector<TrickRecord> tricks = TricksOf(deal);
    ASSERT_EQ(tricks.size(), 1u);
    TrickRecord expected;
    expected.leader = east;
    // A trick's cards are placed by seat, North first, not in the order played: East led, yet
    // North's two of spades, played last, comes first.
    expected.cards = {MakeCardId(0, S), MakeCardId(5, H), MakeCardId(ace, C), MakeCardId(0, D)};
    expected.winner = north;
    expected.count = 4;
    EXPECT_EQ(tricks[0], expected);
    EXPECT_EQ(SeatToAct(deal), north);
    EXPECT_EQ(TricksWon(deal), (std::array<unsigned, 2>{1, 0}));
    EXPECT_EQ(HeldCards(deal, north).size(), 12u);
    // The two of spades has gone, so the three now heads North's hand.
    EXPECT_EQ(HeldCards(deal, north).front(), MakeCardId(1, S));

    // 4 + 48 = 52 cards. North holds every trump and wins each trick, which makes thirteen to
    // none.
    PlayLowest(deal, 48);
    EXPECT_TRUE(IsPlayComplete(deal));
    EXPECT_TRUE(IsDealFinished(deal));
    EXPECT_EQ(TricksWon(deal), (std::array<unsigned, 2>{13, 0}));
    EXPECT_EQ(LowestPlayable(deal), noCardId);
    EXPECT_TRUE(IsConsistent(deal));
}

TEST(DealRecordPlay, SuitMustBeFollowedWhileTheHandHoldsIt)
{
    // South declares no-trump; West leads, each seat holds every suit.
    DealRecord deal = MixedHands(north);
    deal.calls = {passCall, passCall, Bid(1, NT), passCall, passCall, passCall};
    ASSERT_EQ(SeatToAct(deal), west);
    const CardId lead = deal.hands[west][0];
    deal.played = {lead};
    EXPECT_EQ(SeatToAct(deal), north);
    // North has at least three cards of any suit in these hands, so it can always follow and
    // nothing else is allowed.
    for (CardId card : deal.hands[north])
        EXPECT_EQ(CanPlay(deal, card), CardSuit(card) == CardSuit(lead)) << int(card);
    // Cards of other seats and cards already played never are.
    EXPECT_FALSE(CanPlay(deal, lead));
    // A card still held by East is refused because it is North's turn.
    EXPECT_FALSE(CanPlay(deal, deal.hands[east][0]));
    EXPECT_FALSE(CanPlay(deal, noCardId));

    // A hand void in the led suit may play anything.
    DealRecord voidDeal = deal;
    voidDeal.played.clear();
    const int ledSuit = CardSuit(lead);
    // Makes North void by trading its cards of the led suit for as many of West's cards of other
    // suits. Both hands keep thirteen cards and no card is duplicated.
    std::vector<CardId> northLed, westOther;
    for (CardId card : deal.hands[north])
        if (CardSuit(card) == ledSuit)
            northLed.push_back(card);
    for (CardId card : deal.hands[west])
        if (CardSuit(card) != ledSuit && westOther.size() < northLed.size())
            westOther.push_back(card);
    // Holds because North has at most four cards of the led suit while West has at least nine
    // outside it. The loop below indexes both lists with one counter.
    ASSERT_EQ(westOther.size(), northLed.size());
    for (unsigned k = 0; k < northLed.size(); ++k) {
        // 200 is no card's id, so it can mark North's place without matching a real card until
        // West's card is put there.
        std::replace(voidDeal.hands[north].begin(), voidDeal.hands[north].end(), northLed[k],
                     CardId(200));
        std::replace(voidDeal.hands[west].begin(), voidDeal.hands[west].end(), westOther[k],
                     northLed[k]);
        std::replace(voidDeal.hands[north].begin(), voidDeal.hands[north].end(), CardId(200),
                     westOther[k]);
    }
    // The same lead still works: West gave away only cards of other suits.
    voidDeal.played = {lead};
    for (CardId card : voidDeal.hands[north])
        EXPECT_TRUE(CanPlay(voidDeal, card)) << int(card);
    EXPECT_EQ(HolderOf(voidDeal, northLed[0]), west);
    // 4 is one past the last seat and means that nobody holds the card.
    EXPECT_EQ(HolderOf(voidDeal, noCardId), 4);
}

// ---- Honours and the score row ----

TEST(DealRecordScore, HonoursCountTheCardsAsDealt)
{
    DealRecord deal = SuitPerSeat({S, H, C, D}, north);
    // All five trump honours, ten to ace, in one hand count 150, and four of them 100. At no-trump
    // only the aces count, 150 for all four, so North's single ace gives nothing below.
    EXPECT_EQ(HonoursOf(deal, north, S), 150u);
    EXPECT_EQ(HonoursOf(deal, north, H), 0u);
    EXPECT_EQ(HonoursOf(deal, north, NT), 0u);
    // Four aces, and four of the five honours of a suit.
    std::swap(deal.hands[north][king], deal.hands[east][ace]);
    std::swap(deal.hands[north][queen], deal.hands[south][ace]);
    std::swap(deal.hands[north][jack], deal.hands[west][ace]);
    // North gave up king, queen and jack of spades for the three other aces. It now has four aces,
    // but only the ace and ten of spades, too few for trump honours. East lost the ace of hearts
    // and keeps king to ten, hence 100.
    EXPECT_EQ(HonoursOf(deal, north, NT), 150u);
    EXPECT_EQ(HonoursOf(deal, north, S), 0u);
    EXPECT_EQ(HonoursOf(deal, east, H), 100u);
    // Cards played do not take honours away.
    deal.calls = {Bid(1, H), passCall, passCall, passCall};
    deal.played = {deal.hands[east][0]};
    EXPECT_EQ(HonoursOf(deal, east, H), 100u);
}

struct ScoreCase {
    const char* name;
    DealRecord deal;
    unsigned cardsPlayed; // lowest playable cards after the calls
    // The rows already on the sheet, from which the score takes vulnerability and the games won so
    // far. The vulnerable cases below differ from the others in this field, not in the hands.
    std::vector<ScoreRow> rowsBefore;
    ScoreRow expected;
};

TEST(DealRecordScore, RowOfADealEndedAtAnyPoint)
{
    const CallCode p = passCall;
    // A finished game for North-South: 120 trick points reach the 100 a game needs, so that side
    // is vulnerable in the next deal.
    const ScoreRow northSouthGame = Row(0, true, {}, {120}, {});
    // The deal comes in by value, so each case gets its own copy and the shared hands stay without
    // calls.
    const auto withCalls = [](DealRecord deal, std::vector<CallCode> calls) {
        deal.calls = std::move(calls);
        return deal;
    };
    const DealRecord spadesNorth = SuitPerSeat({S, H, C, D}, north);
    // Four spades are worth 4 x 30 = 120, and three overtricks 3 x 30 = 90. One heart needs seven
    // tricks and South takes none: seven down is 7 x 50 = 350, or doubled and vulnerable 200 + 6 x
    // 300 = 2000. The defenders' points stand in the last list, with East's 150 for honours first.
    const ScoreCase cases[] = {
        {"passed out", withCalls(spadesNorth, {p, p, p, p}), 0, {}, Row(0, false, {}, {}, {})},
        // East's bid makes East-West the row's side; no honours before the auction ends.
        {"ended while bidding",
         withCalls(spadesNorth, {p, Bid(1, H)}),
         0,
         {},
         Row(1, false, {}, {}, {})},
        {"ended before the lead: honours alone",
         withCalls(spadesNorth, {Bid(2, S), p, p, p}),
         0,
         {},
         Row(0, false, {150}, {}, {})},
        {"ended in the play: honours alone",
         withCalls(spadesNorth, {Bid(2, S), p, p, p}),
         30,
         {},
         Row(0, false, {150}, {}, {})},
        // All thirteen tricks to the declarer: trick points, honours first, overtricks.
        {"four spades made with three over",
         withCalls(spadesNorth, {Bid(4, S), p, p, p}),
         52,
         {},
         Row(0, true, {150, 90}, {120}, {})},
        // Vulnerable, the second game of the rubber: 700 as East-West have none.
        {"the rubber game",
         withCalls(spadesNorth, {Bid(4, S), p, p, p}),
         52,
         {northSouthGame},
         Row(0, true, {150, 90, 700}, {120}, {})},
        // South declares hearts; East holds them all and takes every trick.
        {"seven down with the defenders' honours",
         withCalls(spadesNorth, {p, p, Bid(1, H), p, p, p}),
         52,
         {},
         Row(0, false, {}, {}, {150, 350})},
        {"doubled and vulnerable",
         withCalls(spadesNorth, {p, p, Bid(1, H), doubleCall, p, p, p}),
         52,
         {northSouthGame},
         Row(0, false, {}, {}, {150, 2000})},
    };
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        DealRecord deal = c.deal;
        // With fewer than 52 cards the deal is scored as broken off there. 30 cards are seven
        // whole tricks and two cards of the eighth, yet no trick points are counted for them.
        PlayLowest(deal, c.cardsPlayed);
        EXPECT_EQ(ScoreDeal(deal, c.rowsBefore), c.expected);
    }
}

TEST(DealRecordConsistency, RefusesWhatNoDealCouldBe)
{
    DealRecord good = MixedHands(east);
    good.calls = {passCall, Bid(1, C), passCall, passCall, passCall};
    // Nine cards are two whole tricks and the lead to a third, so places 5 and 6 are the second
    // and third cards of one trick and belong to different seats. Swapping them below breaks the
    // turn.
    PlayLowest(good, 9);
    // The starting record has to pass first; otherwise the refusals below would say nothing about
    // the change made in each.
    ASSERT_TRUE(IsConsistent(good));

    std::vector<std::pair<const char*, DealRecord>> bad;
    // Applies one change to a fresh copy of the good record, so each bad record has a single cause
    // for its refusal.
    const auto add = [&](const char* name, auto change) {
        DealRecord deal = good;
        change(deal);
        bad.emplace_back(name, deal);
    };
    add("board 0", [](DealRecord& d) { d.board = 0; });
    add("dealer 4", [](DealRecord& d) { d.dealer = 4; });
    // Overwriting a card also loses one: the pack still counts 52 places, but a card is doubled
    // and another missing.
    add("a card twice", [](DealRecord& d) { d.hands[2][5] = d.hands[1][5]; });
    add("card 52", [](DealRecord& d) { d.hands[3][0] = 52; });
    // At the front no bid has been made yet, so there is nothing to double.
    add("a double of nothing", [](DealRecord& d) { d.calls.insert(d.calls.begin(), doubleCall); });
    add("a blank cell", [](DealRecord& d) { d.calls[0] = blankCell; });
    add("a call after the end", [](DealRecord& d) { d.calls.push_back(passCall); });
    add("a card played twice", [](DealRecord& d) { d.played.push_back(d.played[0]); });
    add("a card out of turn", [](DealRecord& d) { std::swap(d.played[5], d.played[6]); });
    // Without the last pass only two follow the bid, so the auction is still open although nine
    // cards are down.
    add("a card before the auction ends", [](DealRecord& d) { d.calls.pop_back(); });
    for (const auto& [name, deal] : bad)
        EXPECT_FALSE(IsConsistent(deal)) << name;
}

// ---- Against the widgets ----

CardId IdOf(const Card& card)
{
    return MakeCardId(card.value, card.suit);
}

// The record of table.deals[k], read from the widgets: the deck's cards by
// position, the calls, the tricks' cards from each leader round.
DealRecord RecordOf(const Table& table, std::size_t k)
{
    const Deal& deal = table.deals.at(k);
    const Deck& deck = table.decks.at(deal.deckIndex);
    DealRecord record;
    record.board = static_cast<unsigned>(k + 1);
    record.dealer = static_cast<int>(deal.dealer);
    // Only the rows of earlier deals, so vulnerability is what it was when deal k began. The sheet
    // must hold at least k rows; the deal in progress needs no row of its own.
    const std::vector<ScoreRow> rowsBefore(
        table.score.rows.begin(), table.score.rows.begin() + static_cast<std::ptrdiff_t>(k));
    for (unsigned side = 0; side < 2; ++side)
        record.vulnerable[side] = SideIsVulnerable(rowsBefore, side);
    // Each seat has thirteen cards in a row in the deck: South, seat 2, has places 26 to 38.
    // Reading them there and not from the hands keeps the cards already played in the record.
    for (unsigned seat = 0; seat < 4; ++seat)
        for (unsigned j = 0; j < cardsPerHand; ++j)
            record.hands[seat][j] = IdOf(deck.cards.at(cardsPerHand * seat + j));
    record.calls = deal.auction.GetCallCodes();
    // A trick widget stores its cards by seat, so the walk starts at the leader to recover the
    // playing order: with West leading, seats 3, 0, 1, 2. Empty places of an unfinished trick are
    // skipped.
    for (const Trick& trick : deal.play.tricks)
        for (unsigned i = 0; i < 4; ++i) {
            const unsigned index =
                trick.cardIndexes.at((static_cast<unsigned>(trick.leader) + i) % 4);
            if (index != noCard)
                record.played.push_back(IdOf(deck.cards.at(index)));
        }
    return record;
}

bool DealInProgress(const Table& table)
{
    const int state = table.CurrentDeck().state;
    return state == STATE_DEALT || state == STATE_BID;
}

// What the widgets say of the deal in progress, and what its record says.
void ExpectRecordReadsLikeTheWidgets(const Table& table)
{
    // Between deals there is nothing to compare, and a script passes through such states.
    if (!DealInProgress(table))
        return;
    const Deal& deal = table.CurrentDeal();
    const Deck& deck = table.CurrentDeck();
    const DealRecord record = RecordOf(table, table.deals.size() - 1);
    // The readings below presuppose a possible deal, so an inconsistent record ends this
    // comparison at once.
    ASSERT_TRUE(IsConsistent(record));
    EXPECT_EQ(record.vulnerable[0], table.score.IsVulnerable(0));
    EXPECT_EQ(record.vulnerable[1], table.score.IsVulnerable(1));
    EXPECT_EQ(SeatToAct(record), deal.GetSeatToAct());
    EXPECT_EQ(IsAuctionDone(record), deal.auction.IsDone());
    // Declarer, trump and multiplier are compared only once the bidding is over. That includes a
    // pass-out, where the record has to name the same declarer as the widget.
    if (IsAuctionDone(record)) {
        const Contract contract = ContractOf(record);
        EXPECT_EQ(contract.declarer, deal.auction.declarer);
        EXPECT_EQ(contract.strain, deal.GetTrump());
        EXPECT_EQ(contract.multiplier, deal.auction.GetMultiplier());
    }
    for (const Card& card : deck.cards) {
        // Only values below 13 have a card id. Each such card is compared for yes and for no,
        // during the bidding as well, when neither reading may allow a card.
        if (card.value < 13) {
            EXPECT_EQ(CanPlay(record, IdOf(card)), deal.play.IsPlayable(card)) << int(IdOf(card));
        }
    }
    const std::vector<TrickRecord> tricks = TricksOf(record);
    ASSERT_EQ(tricks.size(), deal.play.tricks.size());
    for (unsigned t = 0; t < tricks.size(); ++t) {
        const Trick& trick = deal.play.tricks[t];
        EXPECT_EQ(tricks[t].leader, trick.leader) << "trick " << t;
        EXPECT_EQ(tricks[t].winner, trick.winner) << "trick " << t;
        EXPECT_EQ(tricks[t].count, trick.GetCardCount()) << "trick " << t;
        for (unsigned seat = 0; seat < 4; ++seat) {
            const unsigned index = trick.cardIndexes[seat];
            // The widgets name a card by its place in the deck, the record by its id, and each has
            // its own mark for an empty place; all are brought to ids first.
            EXPECT_EQ(tricks[t].cards[seat], index == noCard ? noCardId : IdOf(deck.cards[index]));
        }
    }
    EXPECT_EQ(TricksWon(record)[0], deal.play.tricksWon.at(0));
    EXPECT_EQ(TricksWon(record)[1], deal.play.tricksWon.at(1));
    EXPECT_EQ(IsPlayComplete(record), deal.play.IsComplete());
    for (unsigned seat = 0; seat < 4; ++seat) {
        // Sets, because the order within a hand is no part of the comparison.
        std::set<CardId> held;
        for (unsigned index : deal.hands[seat].cardIndexes)
            held.insert(IdOf(deck.cards.at(index)));
        const std::vector<CardId> fromRecord = HeldCards(record, static_cast<int>(seat));
        EXPECT_EQ(std::set<CardId>(fromRecord.begin(), fromRecord.end()), held) << seat;
    }
}

TEST(DealRecordAtTable, ReadsEveryStepLikeTheWidgetDeal)
{
    for (unsigned seed : {3u, 41u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<trace::ScriptStep> script =
            trace::MakeScript(seed, 700, 250, 600, 10, 60);
        const trace::TableTrace result = trace::RunTableScript(
            seed, script, [](const Table& table) { ExpectRecordReadsLikeTheWidgets(table); });
        // An ASSERT inside the callback ends only that call, not the script, so failures are
        // picked up here before the next seed starts.
        ASSERT_FALSE(HasFailure());
        // At least five deals must have reached the sheet, or the comparison would have covered
        // too little to mean much.
        EXPECT_GE(result.rows.size(), 5u);
    }
}

// Every row the score sheet recorded equals the row of the deal's record,
// over deals passed out, ended while bidding or playing, and played out.
TEST(DealRecordAtTable, ScoreRowsAreTheSheetsRows)
{
    // Counted over all three seeds together. Each row adds to either finished or ended, while
    // withContract overlaps both.
    unsigned finished = 0;
    unsigned ended = 0;
    unsigned withContract = 0;
    for (unsigned seed : {5u, 6u, 7u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<trace::ScriptStep> script =
            trace::MakeScript(seed, 3000, 150, 800, 4, 30);
        const trace::TableTrace result = trace::RunTableScript(seed, script);
        // Deals and rows are paired by index below. There may be more deals than rows, as the last
        // deal can still be in progress when the script runs out.
        ASSERT_GE(result.deals.size(), result.rows.size());
        for (std::size_t k = 0; k < result.rows.size(); ++k) {
            // The score of deal k depends on the rubber so far, so it is given the k rows before
            // it and not its own.
            const std::vector<ScoreRow> before(
                result.rows.begin(), result.rows.begin() + static_cast<std::ptrdiff_t>(k));
            const DealRecord& deal = result.deals[k];
            EXPECT_EQ(ScoreDeal(deal, before), result.rows[k]) << "deal " << k;
            finished += IsDealFinished(deal) ? 1 : 0;
            ended += IsDealFinished(deal) ? 0 : 1;
            withContract += IsAuctionDone(deal) && !IsPassedOut(deal) ? 1 : 0;
        }
    }
    // The scripts reach every kind of ending.
    EXPECT_GT(finished, 5u);
    EXPECT_GT(ended, 5u);
    EXPECT_GT(withContract, 5u);
}

} // namespace

// ---- The table run from a script ----

namespace trace {

namespace {

// The packs are listed by their part at the moment, the current one first, so they change places
// when the table moves on to the other deck. The style number tells which pack is which.
std::array<PackTrace, 2> PacksOf(const Table& table)
{
    std::array<PackTrace, 2> packs;
    for (unsigned k = 0; k < 2; ++k) {
        const Deck& deck = k == 0 ? table.CurrentDeck() : table.NextDeck();
        PackTrace& pack = packs[k];
        pack.dealer = deck.dealer;
        pack.state = deck.state;
        pack.style = deck.style == table.styles.at(0) ? 0 : 1;
        for (unsigned j = 0; j < cardsPerDeck; ++j)
            pack.order[j] = IdOf(deck.cards.at(j));
    }
    return packs;
}

// Carries out one step if the table's state allows it and otherwise returns false before changing
// anything. A script can therefore be made without knowing the state it will meet, and the result
// tells which steps counted.
bool TakeStep(Table& table, const ScriptStep& step)
{
    Deck& current = table.CurrentDeck();
    switch (step.kind) {
    case STEP_CALL: {
        if (current.state != STATE_DEALT)
            return false;
        Auction& auction = table.CurrentDeal().auction;
        const std::vector<CallCode> legal = LegalCalls(auction.GetCallCodes());
        // Any number picks a legal call by its remainder: choice 10 among 7 legal calls takes
        // index 3.
        const CallCode call = legal.at(step.choice % legal.size());
        // The call the bidding box offers; the auction ends the bidding itself.
        const Call choice(auction, *table.font, call.first, call.second, true);
        auction.AddCall(choice);
        return true;
    }
    case STEP_CARD: {
        if (current.state != STATE_BID)
            return false;
        Deal& deal = table.CurrentDeal();
        // Gathered in order of card id, not of place in the shuffled deck, so the same choice
        // means the same card to anyone who lists the playable cards by id.
        std::vector<Card*> playable;
        for (CardId id = 0; id < cardsPerDeck; ++id)
            for (Card& card : current.cards)
                if (IdOf(card) == id && card.value < 13 && deal.play.IsPlayable(card))
                    playable.push_back(&card);
        // Checked before the remainder below, which would divide by zero with an empty list.
        if (playable.empty())
            return false;
        // The pointers refer to cards inside the deck, so the play acts on the table's own card
        // and not on a copy.
        deal.PlayCard(*playable.at(step.choice % playable.size()));
        return true;
    }
    case STEP_END:
        if (!DealInProgress(table))
            return false;
        // What the End key does.
        table.FinishDeal();
        table.CutDeck(false);
        return true;
    case STEP_CLICK_CURRENT:
    case STEP_CLICK_NEXT: {
        Deck& deck = step.kind == STEP_CLICK_NEXT ? table.NextDeck() : current;
        // A deck that cannot be clicked at the moment makes the step count as not taken.
        if (!deck.IsSelectable())
            return false;
        deck.ReleasePointer(0, {1.f, 1.f});
        return true;
    }
    }
    return false;
}

} // namespace

// Plays a script on a fresh table and returns copies of everything a test needs, since the table
// itself is gone on return. The callback is optional and sees the table once before the first step
// and then after each step, taken or not.
TableTrace RunTableScript(unsigned seed, const std::vector<ScriptStep>& script,
                          const std::function<void(const Table&)>& afterStep)
{
    // Seeded before the table is built, so whatever it draws from std::rand, in its constructor
    // too, repeats for the same seed.
    std::srand(seed);
    Table table(ProgramFont());
    TableTrace result;
    // The state before any step, so packs has one entry more than taken: step i leads from
    // packs[i] to packs[i + 1], and 700 steps leave 701 entries.
    result.packs.push_back(PacksOf(table));
    if (afterStep)
        afterStep(table);
    for (const ScriptStep& step : script) {
        result.taken.push_back(TakeStep(table, step));
        result.packs.push_back(PacksOf(table));
        if (afterStep)
            afterStep(table);
    }
    // Records are read once at the end, when each deal has all its calls and cards. A deal still
    // in progress is included as far as it got.
    for (std::size_t k = 0; k < table.deals.size(); ++k)
        result.deals.push_back(RecordOf(table, k));
    result.rows = table.score.rows;
    result.decksMade = static_cast<unsigned>(table.decks.size());
    return result;
}

} // namespace trace
