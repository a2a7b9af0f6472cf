// The words the table and the log use for a deal's contract and its end,
// from records whose tricks follow from the hands: each seat holds one suit
// (North spades, East hearts, South diamonds, West clubs), so at a suit
// contract the trumps take every trick after the lead, and at no-trump the
// opening leader runs his suit.

#include "model/DealResult.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The first four values serve both as suits for MakeCardId and as strains for Bid; NT is used as a
// strain only.
constexpr int CL = 0, DI = 1, HE = 2, SP = 3, NT = 4;
constexpr CallCode P = passCall, X = doubleCall, XX = redoubleCall;

CallCode Bid(int level, int strain)
{
    return {level, strain};
}

// Dealer 0 makes the first call North's, so a call's position in `calls` decides who makes it: {P,
// Bid(1, NT), ...} has East as declarer and South on lead. Nothing is played or claimed yet; the
// caller adds that afterwards.
DealRecord OneSuitEach(std::vector<CallCode> calls)
{
    DealRecord deal;
    deal.dealer = 0;
    const int suitOf[4] = {SP, HE, DI, CL};
    for (unsigned seat = 0; seat < 4; ++seat)
        for (unsigned k = 0; k < cardsPerHand; ++k)
            deal.hands[seat][k] = MakeCardId(static_cast<int>(k), suitOf[seat]);
    deal.calls = std::move(calls);
    return deal;
}

// Plays the lowest playable card `count` times (fewer when the play ends).
void PlayLowest(DealRecord& deal, unsigned count)
{
    for (unsigned n = 0; n < count; ++n) {
        CardId id = 0;
        // CanPlay settles whose turn it is and whether suit is followed, so scanning the ids from
        // 0 gives a legal and repeatable choice.
        while (id < cardsPerDeck && !CanPlay(deal, id))
            ++id;
        // No card is playable once the play is over, or while there is no play at all. The caller
        // gets no signal, so it has to check the size of `played` itself.
        if (id == cardsPerDeck)
            return;
        deal.played.push_back(id);
    }
}

// East-West won a game: they are vulnerable.
const std::vector<ScoreRow> eastWestGame = {ScoreRow{1, true, {}, {120}, {}}};

// One way for a deal to end. `cardsPlayed` must be a number the play really reaches, and it need
// not be whole tricks: 6 cards are one trick and two cards of the next, reported as "after 1
// trick". `rowsBefore` matters only through the vulnerability it gives the sides.
struct ResultCase {
    const char* what;
    std::vector<CallCode> calls;
    unsigned cardsPlayed;
    bool claimed;
    std::vector<ScoreRow> rowsBefore;
    const char* contract;
    const char* result;
};

// The points: 2♠ by North takes 13 tricks with the five spade honours
// (150) in North's hand; 1N by East takes none, South running diamonds.
// clang-format off
const ResultCase resultCases[] = {
    {"passed out", {P, P, P, P}, 0, false, {}, "", "Passed out"},
    {"made with overtricks: 60 + 150 + honours 150", {Bid(2, SP), P, P, P}, 52, false, {},
     "2\xE2\x99\xA0 by North", "2\xE2\x99\xA0 by North: 13 tricks, made 7: N-S 360"},
    {"made doubled: 120 + 150 + 50 + 5 x 100", {Bid(2, SP), X, P, P, P}, 52, false, {},
     "2\xE2\x99\xA0x2 by North", "2\xE2\x99\xA0x2 by North: 13 tricks, made 7: N-S 820"},
    {"made redoubled: 240 + 150 + 100 + 5 x 200", {Bid(2, SP), X, XX, P, P, P}, 52, false, {},
     "2\xE2\x99\xA0x4 by North", "2\xE2\x99\xA0x4 by North: 13 tricks, made 7: N-S 1490"},
    {"down undoubled: 7 x 50", {P, Bid(1, NT), P, P, P}, 52, false, {},
     "1N by East", "1N by East: 0 tricks, down 7: N-S 350"},
    {"down doubled: 100 + 200 + 200 + 4 x 300", {P, Bid(1, NT), X, P, P, P}, 52, false, {},
     "1Nx2 by East", "1Nx2 by East: 0 tricks, down 7: N-S 1700"},
    {"down vulnerable: 7 x 100", {P, Bid(1, NT), P, P, P}, 52, false, eastWestGame,
     "1N by East", "1N by East: 0 tricks, down 7: N-S 700"},
    {"claim after five tricks: eight claimed, 40 + 30", {P, Bid(1, NT), P, P, P}, 20, true, {},
     "1N by East", "1N by East: 8 tricks claimed, made 2: E-W 70"},
    {"claim at the first trick: declarer's side claims all", {Bid(2, SP), P, P, P}, 0, true, {},
     "2\xE2\x99\xA0 by North", "2\xE2\x99\xA0 by North: 13 tricks claimed, made 7: N-S 360"},
    {"End during the play: the honours only", {Bid(2, SP), P, P, P}, 20, false, {},
     "2\xE2\x99\xA0 by North", "2\xE2\x99\xA0 by North: ended after 5 tricks, N-S won 5: N-S 150"},
    {"End after one trick at no-trump: no score", {P, Bid(1, NT), P, P, P}, 6, false, {},
     "1N by East", "1N by East: ended after 1 trick, E-W won 0: no score"},
    {"End before the opening lead: South's diamond honours", {P, P, Bid(3, DI), P, P, P}, 0, false,
     {}, "3\xE2\x99\xA6 by South",
     "3\xE2\x99\xA6 by South: ended after 0 tricks, N-S won 0: N-S 150"},
    {"End during the bidding", {Bid(2, SP), P}, 0, false, {}, "", "Ended in the bidding: no score"},
    {"End before the first call", {}, 0, false, {}, "", "Ended in the bidding: no score"},
};
// clang-format on

TEST(DealResult, ContractAndResultOfEachWayADealEnds)
{
    for (const ResultCase& c : resultCases) {
        SCOPED_TRACE(c.what);
        DealRecord deal = OneSuitEach(c.calls);
        PlayLowest(deal, c.cardsPlayed);
        // Catches a PlayLowest that stopped early, which would otherwise show up as a puzzling
        // difference in the texts.
        ASSERT_EQ(deal.played.size(), c.cardsPlayed);
        // Set after the cards are played, because CanPlay refuses every card of a claimed deal and
        // PlayLowest would add none.
        deal.claimed = c.claimed;
        EXPECT_EQ(ContractName(deal), c.contract);
        // The claim case traced: 20 cards are five tricks, all won by South's diamonds, so East
        // claims 13 - 5 = 8. One no-trump needs 7, which leaves one over: 40 + 30 = 70 for E-W.
        EXPECT_EQ(DealResultText(deal, ScoreDeal(deal, c.rowsBefore)), c.result);
    }
}

// A row's first number is the side its first two lists belong to; the last list goes to the
// opponents. {1, false, {100}, {}, {50}} thus gives E-W 100 and N-S 50, and N-S is still named
// first. A side without points is left out.
TEST(DealResult, PointsOfBothSidesNorthSouthFirst)
{
    struct {
        ScoreRow row;
        const char* text;
    } const cases[] = {
        {ScoreRow{0, false, {}, {}, {}}, "no score"},
        {ScoreRow{1, false, {100}, {}, {}}, "E-W 100"},
        {ScoreRow{1, true, {30}, {100}, {}}, "E-W 130"},
        {ScoreRow{1, false, {100}, {}, {50}}, "N-S 50, E-W 100"},
        {ScoreRow{0, false, {150}, {}, {300}}, "N-S 150, E-W 300"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RowPointsText(c.row), c.text);
}

// Partners sit two seats apart, so the seat's parity picks the side, and a side's index 0 or 1
// gives the same names.
TEST(DealResult, SideNames)
{
    EXPECT_STREQ(SideName(0), "N-S");
    EXPECT_STREQ(SideName(1), "E-W");
    EXPECT_STREQ(SideName(2), "N-S");
    EXPECT_STREQ(SideName(3), "E-W");
}

} // namespace

// ---- The table's words and marks through an evening ----

#include "support/GameCommands.h"

namespace {

// Applies `command` and returns what the step ended, as the table logs it.
std::string Step(Game& game, const Command& command)
{
    // Has to be taken before Apply: comparing it with the evening afterwards shows whether this
    // very step ended a deal.
    const DealProgress before = ProgressOf(game.GetEvening());
    // EXPECT rather than ASSERT, since ASSERT returns without a value and this function returns a
    // string. A refused command leaves the evening unchanged, so asking for the reason afterwards
    // still gives the right one.
    EXPECT_TRUE(game.Apply(command)) << game.Refusal(command);
    return EndedDealText(before, game.GetEvening());
}

// Expects an auction without calls, where the dealer is on turn and so becomes declarer. The texts
// are dropped, but a refused call still fails the test inside Step.
void BidFourSpadesByDealer(Game& game)
{
    Step(game, commands::Call({4, SP}));
    for (int n = 0; n < 3; ++n)
        Step(game, commands::Call(P));
}

TEST(DealState, ContractMarksAndResultFromTheBiddingToTheNextDeal)
{
    Game game;
    SeatMarks marks = MarksOf(game.GetEvening());
    EXPECT_EQ(marks.dealer, 0);
    EXPECT_EQ(marks.declarer, noSeat);
    EXPECT_EQ(marks.dummy, noSeat);
    EXPECT_EQ(DealStateText(game.GetEvening()), "");
    // The flag says which pack is asked about, as in DeckStep: true for the waiting pack, false
    // for the current one.
    EXPECT_FALSE(DealsNextHand(game.GetEvening(), true));

    BidFourSpadesByDealer(game);
    marks = MarksOf(game.GetEvening());
    EXPECT_EQ(marks.declarer, 0);
    EXPECT_EQ(marks.dummy, 2);
    EXPECT_EQ(DealStateText(game.GetEvening()), "4\xE2\x99\xA0 by North");

    // Every card but the last ends nothing; the last states the result.
    for (unsigned k = 0; k + 1 < cardsPerDeck; ++k)
        ASSERT_EQ(Step(game, commands::Card(commands::LowestPlayable(game))), "");
    const std::string ended = Step(game, commands::Card(commands::LowestPlayable(game)));
    // The shuffle is not fixed here, so the number of tricks is unknown; rfind from position 0
    // checks the beginning of the text only.
    EXPECT_EQ(ended.rfind("4\xE2\x99\xA0 by North: ", 0), 0u) << ended;
    EXPECT_EQ(DealStateText(game.GetEvening()), ended);
    // A deal played out stays on the table until the waiting pack is clicked, so that pack deals
    // next and the current one does not.
    EXPECT_TRUE(DealsNextHand(game.GetEvening(), true));
    EXPECT_FALSE(DealsNextHand(game.GetEvening(), false));
    EXPECT_EQ(MarksOf(game.GetEvening()).declarer, 0) << "kept until the next deal";

    // The click on the waiting pack records the deal without ending it again.
    EXPECT_EQ(Step(game, commands::DeckStep(true)), "");
    marks = MarksOf(game.GetEvening());
    EXPECT_EQ(marks.dealer, 1);
    EXPECT_EQ(marks.declarer, noSeat);
    EXPECT_EQ(DealStateText(game.GetEvening()), "");
    EXPECT_FALSE(DealsNextHand(game.GetEvening(), true));
}

TEST(DealState, PassedOutStaysStatedUntilTheNextDealIsDealt)
{
    Game game;
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(Step(game, commands::Call(P)), "");
    EXPECT_EQ(Step(game, commands::Call(P)), "Passed out");
    EXPECT_EQ(DealStateText(game.GetEvening()), "Passed out");
    // The reverse of a deal played out: the fourth pass has already recorded the row and moved the
    // waiting pack, shuffled but undealt, into the current place. That is also why the dealer mark
    // is East's by now.
    EXPECT_TRUE(DealsNextHand(game.GetEvening(), false));
    EXPECT_FALSE(DealsNextHand(game.GetEvening(), true));
    EXPECT_EQ(MarksOf(game.GetEvening()).dealer, 1) << "East deals the next hand";
    EXPECT_EQ(Step(game, commands::DeckStep(false)), "");
    EXPECT_EQ(DealStateText(game.GetEvening()), "");
    EXPECT_FALSE(DealsNextHand(game.GetEvening(), false));
}

TEST(DealState, EndSaysWhatTheDealDid)
{
    Game game;
    EXPECT_EQ(Step(game, commands::Call({1, CL})), "");
    EXPECT_EQ(Step(game, commands::End()), "Ended in the bidding: no score");

    BidFourSpadesByDealer(game); // East deals: 4 spades by East
    // Nine cards are two whole tricks and the lead to the third, which the text does not count.
    commands::PlayLowest(game, 9);
    const std::string ended = Step(game, commands::End());
    // The comparison stops before the number of tricks won, which depends on the shuffle.
    EXPECT_EQ(ended.rfind("4\xE2\x99\xA0 by East: ended after 2 tricks, E-W won ", 0), 0u)
        << ended;
    EXPECT_EQ(DealStateText(game.GetEvening()), "") << "End deals the next hand at once";
}

TEST(DealState, VulnerabilityAsDealtAndBetweenDeals)
{
    Game game;
    Evening evening = game.GetEvening();
    // Changes a copy, not the game. There are no rows yet, and they would make nobody vulnerable,
    // so a true for East-West can come only from the deal's own record.
    evening.deals.back().vulnerable = {false, true};
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(MarksOf(evening).vulnerable, (std::array<bool, 2>{false, true}))
        << "as the deal on the table was dealt";
    // Between deals (after four passes) the rows tell.
    for (int n = 0; n < 4; ++n)
        game.Apply(commands::Call(P));
    evening = game.GetEvening();
    // Makes sure MarksOf has no deal to read from, so that the checks below really test the rows.
    ASSERT_EQ(DealInProgress(evening), nullptr);
    EXPECT_EQ(MarksOf(evening).vulnerable, (std::array<bool, 2>{false, false}));
    // Goes in front of the row of the pass-out, as an earlier deal would. The last deal's record
    // still says nobody is vulnerable, so the changed answer must come from the rows.
    evening.rows.insert(evening.rows.begin(), ScoreRow{1, true, {}, {120}, {}});
    EXPECT_EQ(MarksOf(evening).vulnerable, (std::array<bool, 2>{false, true}));
}

} // namespace
