// A deal as a plain record: the auction and the play read from it, the
// honours and the score row of a deal ended at any point; then the same
// readings held against what the widget deals of a real table read, and the
// rows its score sheet recorded (TableTrace.h).

#include "model/DealRecord.h"

#include "TableTrace.h"

#include "support/ScoreRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int C = 0, D = 1, H = 2, S = 3, NT = 4;
constexpr int north = 0, east = 1, south = 2, west = 3;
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
    for (CardId id = 0; id < cardsPerDeck; ++id)
        if (CanPlay(deal, id))
            return id;
    return noCardId;
}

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
    int seatToAct;
    Contract contract;
};

TEST(DealRecordAuction, TurnContractAndEndFollowTheCalls)
{
    const CallCode p = passCall, x = doubleCall, xx = redoubleCall;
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
    EXPECT_TRUE(TricksOf(deal).empty());
    EXPECT_EQ(SeatToAct(deal), east);
    for (CardId id = 0; id < cardsPerDeck; ++id)
        EXPECT_EQ(CanPlay(deal, id), CardSuit(id) == H) << int(id);

    deal.played = {MakeCardId(5, H), MakeCardId(ace, C), MakeCardId(0, D)};
    EXPECT_EQ(SeatToAct(deal), north);
    EXPECT_FALSE(CanPlay(deal, MakeCardId(4, H))) << "East has played to this trick";
    deal.played.push_back(MakeCardId(0, S));
    const std::vector<TrickRecord> tricks = TricksOf(deal);
    ASSERT_EQ(tricks.size(), 1u);
    TrickRecord expected;
    expected.leader = east;
    expected.cards = {MakeCardId(0, S), MakeCardId(5, H), MakeCardId(ace, C), MakeCardId(0, D)};
    expected.winner = north;
    expected.count = 4;
    EXPECT_EQ(tricks[0], expected);
    EXPECT_EQ(SeatToAct(deal), north);
    EXPECT_EQ(TricksWon(deal), (std::array<unsigned, 2>{1, 0}));
    EXPECT_EQ(HeldCards(deal, north).size(), 12u);
    EXPECT_EQ(HeldCards(deal, north).front(), MakeCardId(1, S));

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
    for (CardId card : deal.hands[north])
        EXPECT_EQ(CanPlay(deal, card), CardSuit(card) == CardSuit(lead)) << int(card);
    // Cards of other seats and cards already played never are.
    EXPECT_FALSE(CanPlay(deal, lead));
    EXPECT_FALSE(CanPlay(deal, deal.hands[east][0]));
    EXPECT_FALSE(CanPlay(deal, noCardId));

    // A hand void in the led suit may play anything.
    DealRecord voidDeal = deal;
    voidDeal.played.clear();
    const int ledSuit = CardSuit(lead);
    std::vector<CardId> northLed, westOther;
    for (CardId card : deal.hands[north])
        if (CardSuit(card) == ledSuit)
            northLed.push_back(card);
    for (CardId card : deal.hands[west])
        if (CardSuit(card) != ledSuit && westOther.size() < northLed.size())
            westOther.push_back(card);
    ASSERT_EQ(westOther.size(), northLed.size());
    for (unsigned k = 0; k < northLed.size(); ++k) {
        std::replace(voidDeal.hands[north].begin(), voidDeal.hands[north].end(), northLed[k],
                     CardId(200));
        std::replace(voidDeal.hands[west].begin(), voidDeal.hands[west].end(), westOther[k],
                     northLed[k]);
        std::replace(voidDeal.hands[north].begin(), voidDeal.hands[north].end(), CardId(200),
                     westOther[k]);
    }
    voidDeal.played = {lead};
    for (CardId card : voidDeal.hands[north])
        EXPECT_TRUE(CanPlay(voidDeal, card)) << int(card);
    EXPECT_EQ(HolderOf(voidDeal, northLed[0]), west);
    EXPECT_EQ(HolderOf(voidDeal, noCardId), 4);
}

// ---- Honours and the score row ----

TEST(DealRecordScore, HonoursCountTheCardsAsDealt)
{
    DealRecord deal = SuitPerSeat({S, H, C, D}, north);
    EXPECT_EQ(HonoursOf(deal, north, S), 150u);
    EXPECT_EQ(HonoursOf(deal, north, H), 0u);
    EXPECT_EQ(HonoursOf(deal, north, NT), 0u);
    // Four aces, and four of the five honours of a suit.
    std::swap(deal.hands[north][king], deal.hands[east][ace]);
    std::swap(deal.hands[north][queen], deal.hands[south][ace]);
    std::swap(deal.hands[north][jack], deal.hands[west][ace]);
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
    std::vector<ScoreRow> rowsBefore;
    ScoreRow expected;
};

TEST(DealRecordScore, RowOfADealEndedAtAnyPoint)
{
    const CallCode p = passCall;
    const ScoreRow northSouthGame = Row(0, true, {}, {120}, {});
    const auto withCalls = [](DealRecord deal, std::vector<CallCode> calls) {
        deal.calls = std::move(calls);
        return deal;
    };
    const DealRecord spadesNorth = SuitPerSeat({S, H, C, D}, north);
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
        PlayLowest(deal, c.cardsPlayed);
        EXPECT_EQ(ScoreDeal(deal, c.rowsBefore), c.expected);
    }
}

TEST(DealRecordConsistency, RefusesWhatNoDealCouldBe)
{
    DealRecord good = MixedHands(east);
    good.calls = {passCall, Bid(1, C), passCall, passCall, passCall};
    PlayLowest(good, 9);
    ASSERT_TRUE(IsConsistent(good));

    std::vector<std::pair<const char*, DealRecord>> bad;
    const auto add = [&](const char* name, auto change) {
        DealRecord deal = good;
        change(deal);
        bad.emplace_back(name, deal);
    };
    add("board 0", [](DealRecord& d) { d.board = 0; });
    add("dealer 4", [](DealRecord& d) { d.dealer = 4; });
    add("a card twice", [](DealRecord& d) { d.hands[2][5] = d.hands[1][5]; });
    add("card 52", [](DealRecord& d) { d.hands[3][0] = 52; });
    add("a double of nothing", [](DealRecord& d) { d.calls.insert(d.calls.begin(), doubleCall); });
    add("a blank cell", [](DealRecord& d) { d.calls[0] = blankCell; });
    add("a call after the end", [](DealRecord& d) { d.calls.push_back(passCall); });
    add("a card played twice", [](DealRecord& d) { d.played.push_back(d.played[0]); });
    add("a card out of turn", [](DealRecord& d) { std::swap(d.played[5], d.played[6]); });
    add("a card before the auction ends", [](DealRecord& d) { d.calls.pop_back(); });
    for (const auto& [name, deal] : bad)
        EXPECT_FALSE(IsConsistent(deal)) << name;
}

// ---- Against what the widget deal read ----

// Before the model existed the widget table ran these scripts from the same
// rand() seeds; TableTrace.h keeps what its deals read and what its score
// sheet recorded. The game takes the same steps and its records must read the
// same at every step.

std::string Hex2(unsigned value)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02x", value);
    return text;
}

// The cards as a 52-bit mask by id, in 13 hex digits.
std::string Mask(const std::vector<CardId>& cards)
{
    std::uint64_t mask = 0;
    for (CardId id : cards)
        mask |= std::uint64_t{1} << id;
    char text[20];
    std::snprintf(text, sizeof text, "%013llx", static_cast<unsigned long long>(mask));
    return text;
}

// One line of what a deal in progress reads, as the widget deal was read:
// vulnerability, seat to act, auction done and the contract, the cards
// playable now, each trick (leader, winner, count, cards by seat), the
// tricks won by each side, play complete, the cards each seat holds.
std::string Reading(const DealRecord& deal)
{
    std::ostringstream out;
    out << "v" << deal.vulnerable[0] << deal.vulnerable[1];
    out << " t" << SeatToAct(deal);
    out << " a" << IsAuctionDone(deal);
    if (IsAuctionDone(deal)) {
        const Contract contract = ContractOf(deal);
        out << " c" << contract.declarer << contract.strain << contract.multiplier;
    }
    std::vector<CardId> playable;
    for (CardId id = 0; id < cardsPerDeck; ++id)
        if (CanPlay(deal, id))
            playable.push_back(id);
    out << " p" << Mask(playable);
    for (const TrickRecord& trick : TricksOf(deal)) {
        out << " k" << trick.leader << trick.winner << trick.count << ":";
        for (CardId card : trick.cards)
            out << (card == noCardId ? std::string("..") : Hex2(card));
    }
    const std::array<unsigned, 2> won = TricksWon(deal);
    out << " w" << won[0] << "," << won[1];
    out << " e" << IsPlayComplete(deal);
    for (int seat = 0; seat < 4; ++seat)
        out << " h" << Mask(HeldCards(deal, seat));
    return out.str();
}

Game SeededGame(unsigned seed)
{
    std::srand(seed);
    return Game();
}

TEST(DealRecordAtTable, ReadsEveryStepLikeTheWidgetDeal)
{
    for (const trace::RecordedRun* run : {&trace::Run3(), &trace::Run41()}) {
        SCOPED_TRACE("seed " + std::to_string(run->seed));
        // By board: the lines read while the deal was in progress.
        std::map<unsigned, std::string> readings;
        Game game = SeededGame(run->seed);
        const auto read = [&] {
            const Evening& evening = game.GetEvening();
            const DealRecord* deal = DealInProgress(evening);
            if (deal == nullptr)
                return;
            ASSERT_TRUE(IsConsistent(*deal));
            readings[deal->board] += Reading(*deal) + "\n";
        };
        read();
        for (const trace::ScriptStep& step : run->Script()) {
            trace::TakeStep(game, step);
            read();
        }
        ASSERT_EQ(readings.size(), run->readings.size());
        for (const trace::RecordedReadings& recorded : run->readings) {
            const std::string& lines = readings[recorded.board];
            EXPECT_EQ(static_cast<unsigned>(std::count(lines.begin(), lines.end(), '\n')),
                      recorded.lines)
                << "board " << recorded.board;
            EXPECT_EQ(trace::Digest(lines.data(), lines.size()), recorded.digest)
                << "board " << recorded.board << " read:\n"
                << lines;
        }
        EXPECT_EQ(game.GetEvening().rows, run->rows);
        EXPECT_GE(run->rows.size(), 5u);
    }
}

// Every row the score sheet recorded equals the row of the deal's record,
// over deals passed out, ended while bidding or playing, and played out.
TEST(DealRecordAtTable, ScoreRowsAreTheSheetsRows)
{
    unsigned finished = 0;
    unsigned ended = 0;
    unsigned withContract = 0;
    for (const trace::RecordedRun* run : {&trace::Run5(), &trace::Run6(), &trace::Run7()}) {
        SCOPED_TRACE("seed " + std::to_string(run->seed));
        Game game = SeededGame(run->seed);
        for (const trace::ScriptStep& step : run->Script())
            trace::TakeStep(game, step);
        const std::vector<DealRecord>& deals = game.GetEvening().deals;
        // The game dealt and played the deals the table did.
        ASSERT_EQ(deals.size(), run->deals.size());
        for (std::size_t k = 0; k < deals.size(); ++k) {
            const trace::RecordedDeal& recorded = run->deals[k];
            ASSERT_EQ(deals[k].board, recorded.board) << "deal " << k;
            ASSERT_EQ(deals[k].dealer, recorded.dealer) << "deal " << k;
            ASSERT_EQ(deals[k].vulnerable, recorded.vulnerable) << "deal " << k;
            ASSERT_EQ(deals[k].calls, trace::ParseCalls(recorded.calls)) << "deal " << k;
            ASSERT_EQ(deals[k].played.size(), recorded.cardsPlayed) << "deal " << k;
            ASSERT_EQ(trace::CardsDigest(deals[k]), recorded.cards) << "deal " << k;
        }
        ASSERT_GE(deals.size(), run->rows.size());
        for (std::size_t k = 0; k < run->rows.size(); ++k) {
            const std::vector<ScoreRow> before(run->rows.begin(),
                                               run->rows.begin() + static_cast<std::ptrdiff_t>(k));
            const DealRecord& deal = deals[k];
            EXPECT_EQ(ScoreDeal(deal, before), run->rows[k]) << "deal " << k;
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
