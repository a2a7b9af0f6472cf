// The evening as a value and the commands that change it: the packs and
// deals the widget table made from the same rand() seeds, refusals, a whole
// rubber, and undo and redo of every kind of command.

#include "model/Game.h"

#include "TableTrace.h"
#include "model/Shuffle.h"

#include "support/GameCommands.h"
#include "support/ScoreRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int C = 0, D = 1, H = 2, S = 3, NT = 4;
constexpr int north = 0, east = 1, south = 2, west = 3;

Command CallCommand(CallCode call)
{
    Command command;
    command.kind = CMD_CALL;
    command.call = call;
    return command;
}

Command CardCommand(CardId card)
{
    Command command;
    command.kind = CMD_CARD;
    command.card = card;
    return command;
}

Command DeckStep(bool isNext)
{
    Command command;
    command.kind = CMD_DECK_STEP;
    command.isNext = isNext;
    return command;
}

Command Claim()
{
    Command command;
    command.kind = CMD_CLAIM;
    return command;
}

Command EndDeal()
{
    Command command;
    command.kind = CMD_END_DEAL;
    return command;
}

const CallCode pass = passCall;

void Apply(Game& game, const Command& command)
{
    std::string why;
    ASSERT_TRUE(game.Apply(command, &why)) << why;
}

void Calls(Game& game, const std::vector<CallCode>& calls)
{
    for (const CallCode& call : calls)
        Apply(game, CallCommand(call));
}

// The lowest card by id that may be played now; noCardId when none.
CardId LowestPlayable(const Game& game)
{
    const DealRecord* deal = DealInProgress(game.GetEvening());
    for (CardId id = 0; deal != nullptr && id < cardsPerDeck; ++id)
        if (CanPlay(*deal, id))
            return id;
    return noCardId;
}

void PlayLowest(Game& game, unsigned count)
{
    for (unsigned k = 0; k < count; ++k) {
        const CardId card = LowestPlayable(game);
        ASSERT_NE(card, noCardId) << "card " << k;
        Apply(game, CardCommand(card));
    }
}

Game SeededGame(unsigned seed)
{
    std::srand(seed);
    return Game();
}

// ---- The same evening as the widget table ----

// Before the model existed the widget table ran these scripts from the same
// rand() seeds; TableTrace.h keeps what it did. The model takes the same steps
// and must take the same ones, hold the same packs after every step (card
// orders as the table shuffled them), and end with the same deals and rows.

void ExpectPackAsRecorded(const Pack& pack, const trace::RecordedRun& run, unsigned index,
                          int state)
{
    ASSERT_LT(index, run.packs.size());
    const trace::RecordedPack& recorded = run.packs[index];
    EXPECT_EQ(pack.dealer, recorded.dealer) << "pack " << index;
    EXPECT_EQ(pack.state, state) << "pack " << index;
    EXPECT_EQ(pack.style, recorded.style) << "pack " << index;
    EXPECT_EQ(trace::OrderDigest(pack), recorded.order) << "the card order of pack " << index;
}

TEST(GameAgainstTable, SamePacksDealsAndRowsStepForStep)
{
    for (const trace::RecordedRun* run : {&trace::Run11(), &trace::Run12(), &trace::Run13()}) {
        SCOPED_TRACE("seed " + std::to_string(run->seed));
        const std::vector<trace::ScriptStep> script = run->Script();
        ASSERT_EQ(std::string(run->taken).size(), (script.size() + 3) / 4);
        Game game = SeededGame(run->seed);
        std::size_t change = 0;
        // The packs as the table had them after `after` steps.
        const auto expectPacks = [&](unsigned after) {
            while (change + 1 < run->changes.size() && run->changes[change + 1].after <= after)
                ++change;
            const trace::PackChange& recorded = run->changes.at(change);
            const Evening& evening = game.GetEvening();
            {
                SCOPED_TRACE("current pack");
                ExpectPackAsRecorded(evening.packs[0], *run, recorded.current,
                                     recorded.currentState);
            }
            SCOPED_TRACE("next pack");
            ExpectPackAsRecorded(evening.packs[1], *run, recorded.next, recorded.nextState);
        };
        expectPacks(0);
        for (std::size_t k = 0; k < script.size() && !HasFailure(); ++k) {
            SCOPED_TRACE("step " + std::to_string(k));
            EXPECT_EQ(trace::TakeStep(game, script[k]), run->Taken(k));
            expectPacks(static_cast<unsigned>(k + 1));
        }
        EXPECT_EQ(change + 1, run->changes.size());
        const Evening& evening = game.GetEvening();
        EXPECT_EQ(evening.packsMade, run->packsMade);
        ASSERT_EQ(evening.deals.size(), run->deals.size());
        for (std::size_t k = 0; k < evening.deals.size(); ++k) {
            SCOPED_TRACE("deal " + std::to_string(k));
            const DealRecord& deal = evening.deals[k];
            const trace::RecordedDeal& recorded = run->deals[k];
            EXPECT_EQ(deal.board, recorded.board);
            EXPECT_EQ(deal.dealer, recorded.dealer);
            EXPECT_EQ(deal.vulnerable, recorded.vulnerable);
            EXPECT_EQ(deal.calls, trace::ParseCalls(recorded.calls));
            EXPECT_EQ(deal.played.size(), recorded.cardsPlayed);
            EXPECT_EQ(trace::CardsDigest(deal), recorded.cards);
        }
        EXPECT_EQ(evening.rows, run->rows);
        EXPECT_GE(evening.deals.size(), 10u);
    }
}

TEST(GameConstruction, FirstPackDealtSecondShuffledInThatOrder)
{
    const Game game = SeededGame(2024);
    const Evening& evening = game.GetEvening();
    // The current pack takes the first 51 draws of rand(), the next the following.
    std::srand(2024);
    std::vector<CardId> first(cardsPerDeck), second(cardsPerDeck);
    std::iota(first.begin(), first.end(), CardId{0});
    std::iota(second.begin(), second.end(), CardId{0});
    ShuffleCards(first);
    ShuffleCards(second);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), evening.packs[0].order.begin()));
    EXPECT_TRUE(std::equal(second.begin(), second.end(), evening.packs[1].order.begin()));

    EXPECT_EQ(evening.packs[0].dealer, north);
    EXPECT_EQ(evening.packs[0].state, STATE_DEALT);
    EXPECT_EQ(evening.packs[0].style, 0u);
    EXPECT_EQ(evening.packs[1].dealer, east);
    EXPECT_EQ(evening.packs[1].state, STATE_SHUFFLED);
    EXPECT_EQ(evening.packs[1].style, 1u);
    EXPECT_EQ(evening.packsMade, 2u);
    ASSERT_EQ(evening.deals.size(), 1u);
    const DealRecord& deal = evening.deals[0];
    EXPECT_EQ(deal.board, 1u);
    EXPECT_EQ(deal.dealer, north);
    EXPECT_EQ(deal.vulnerable, (std::array<bool, 2>{false, false}));
    for (unsigned seat = 0; seat < 4; ++seat)
        for (unsigned k = 0; k < cardsPerHand; ++k)
            EXPECT_EQ(deal.hands[seat][k], first[cardsPerHand * seat + k]);
    EXPECT_TRUE(deal.calls.empty());
    EXPECT_TRUE(evening.rows.empty());
    EXPECT_EQ(DealInProgress(evening), &evening.deals[0]);
    EXPECT_FALSE(game.CanUndo());
    EXPECT_FALSE(game.CanRedo());
}

// ---- Commands and refusals ----

Game Bidding()
{
    return SeededGame(7);
}

Game Playing()
{
    Game game = SeededGame(7);
    Calls(game, {{1, C}, pass, pass, pass});
    return game;
}

Game PassedOut()
{
    Game game = SeededGame(7);
    Calls(game, {pass, pass, pass, pass});
    return game;
}

Game PlayedOut()
{
    Game game = Playing();
    PlayLowest(game, cardsPerDeck);
    return game;
}

struct RefusalCase {
    const char* name;
    Game (*setUp)();
    Command command;
    std::string reason; // empty: applied
};

TEST(GameProcedure, TheSeatToActByTheStatesOfTheTwoPacks)
{
    // The current pack of East (1), the waiting one of South (2). `calls`
    // are the deal in progress's while the current pack is dealt or bid.
    const CallCode p = passCall;
    struct Case {
        DeckState currentState, nextState;
        std::vector<CallCode> calls;
        bool claimed;
        std::vector<int> active;
    } const cases[] = {
        {STATE_CREATED, STATE_SHUFFLED, {}, false, {south}},      // left-hand neighbour shuffles
        {STATE_SHUFFLED, STATE_SHUFFLED, {}, false, {east}},      // the dealer asks for the cut
        {STATE_REQUESTED_CUT, STATE_SHUFFLED, {}, false, {north}}, // right-hand neighbour cuts
        {STATE_ACCEPTED_CUT, STATE_SHUFFLED, {}, false, {east}},  // the dealer deals
        {STATE_DEALT, STATE_SHUFFLED, {p, p}, false, {west}},     // the deal says who
        {STATE_BID, STATE_SHUFFLED, {p, p, {1, C}, p, p, p}, false, {north}}, // West's lead-on
        {STATE_BID, STATE_SHUFFLED, {p, p, {1, C}, p, p, p}, true, {}}, // after a claim nobody
        {STATE_PLAYED, STATE_SHUFFLED, {}, false, {}},
        {STATE_DEALT, STATE_CREATED, {}, false, {east, west}}, // and a new waiting pack's shuffler
        {STATE_SHUFFLED, STATE_CREATED, {}, false, {east, west}},
    };
    for (const Case& c : cases) {
        Evening evening;
        evening.packs[0].dealer = east;
        evening.packs[0].state = c.currentState;
        evening.packs[1].dealer = south;
        evening.packs[1].state = c.nextState;
        DealRecord deal;
        deal.dealer = east;
        deal.calls = c.calls;
        deal.claimed = c.claimed;
        evening.deals.push_back(deal);
        std::vector<int> active;
        for (int seat = 0; seat < 4; ++seat)
            if (IsSeatToAct(evening, seat))
                active.push_back(seat);
        EXPECT_EQ(active, c.active) << c.currentState << " " << c.nextState;
    }
    Pack dealt;
    dealt.state = STATE_DEALT;
    EXPECT_EQ(PackStepSeat(dealt), noSeat);
}

TEST(GameCommands, RefusedWithAReasonOrApplied)
{
    // North opened one club in Playing(): East leads, North may not.
    const CardId northCard = Playing().GetEvening().deals.back().hands[north][0];
    const CardId eastLead = [] {
        const Game game = Playing();
        return LowestPlayable(game);
    }();
    const RefusalCase cases[] = {
        {"a pass while bidding", Bidding, CallCommand(pass), ""},
        {"a bid while bidding", Bidding, CallCommand({3, NT}), ""},
        {"a double of nothing", Bidding, CallCommand(doubleCall), "not a legal call now"},
        {"a blank cell", Bidding, CallCommand(blankCell), "not a legal call now"},
        {"level eight", Bidding, CallCommand({8, C}), "not a legal call now"},
        {"a card while bidding", Bidding, CardCommand(eastLead), "the auction is not over"},
        {"the dealt pack", Bidding, DeckStep(false), "pack already dealt"},
        {"the waiting pack while bidding", Bidding, DeckStep(true),
         "the deal in progress is not finished"},
        {"End while bidding", Bidding, EndDeal(), ""},
        {"a call in the play", Playing, CallCommand(pass), "the auction is over"},
        {"the opening lead", Playing, CardCommand(eastLead), ""},
        {"a card out of turn", Playing, CardCommand(northCard), "card not playable now"},
        {"no such card", Playing, CardCommand(noCardId), "no such card"},
        {"card 255", Playing, CardCommand(255), "no such card"},
        {"the waiting pack in the play", Playing, DeckStep(true),
         "the deal in progress is not finished"},
        {"End in the play", Playing, EndDeal(), ""},
        {"a card after the play", PlayedOut, CardCommand(0), "the play is over"},
        {"the waiting pack after the play", PlayedOut, DeckStep(true), ""},
        {"End after the play", PlayedOut, EndDeal(), ""},
        {"a call after a pass-out", PassedOut, CallCommand(pass), "no deal in progress"},
        {"a card after a pass-out", PassedOut, CardCommand(0), "no deal in progress"},
        {"End after a pass-out", PassedOut, EndDeal(), ""},
        {"the waiting pack after a pass-out", PassedOut, DeckStep(true), "no deal in progress"},
        {"the shuffled pack after a pass-out", PassedOut, DeckStep(false), ""},
        {"a claim while bidding", Bidding, Claim(), "the auction is not over"},
        {"a claim before the opening lead", Playing, Claim(), ""},
        {"a claim after the play", PlayedOut, Claim(), "the play is over"},
        {"a claim after a pass-out", PassedOut, Claim(), "no deal in progress"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        Game game = c.setUp();
        const Game before = game;
        EXPECT_EQ(game.Refusal(c.command), c.reason);
        std::string why = "unchanged";
        const bool applied = game.Apply(c.command, &why);
        EXPECT_EQ(applied, c.reason.empty());
        if (applied) {
            EXPECT_EQ(why, "unchanged");
            EXPECT_NE(game.GetEvening(), before.GetEvening());
            EXPECT_EQ(game.UndoSteps().size(), before.UndoSteps().size() + 1);
        } else {
            EXPECT_EQ(why, c.reason);
            EXPECT_EQ(game.GetEvening(), before.GetEvening());
            EXPECT_EQ(game.UndoSteps(), before.UndoSteps());
        }
    }
}

TEST(GameCommands, TheAuctionEndsInPlayOrPassesTheDealOut)
{
    Game game = SeededGame(8);
    Calls(game, {{1, H}, pass, pass});
    EXPECT_EQ(game.GetEvening().packs[0].state, STATE_DEALT);
    Apply(game, CallCommand(pass));
    EXPECT_EQ(game.GetEvening().packs[0].state, STATE_BID);
    EXPECT_EQ(SeatToAct(game.GetEvening().deals.back()), east);

    // A pass-out: the row is recorded at once and the waiting pack comes in,
    // shuffled but not dealt; a new pack of the other back waits.
    Game passed = SeededGame(8);
    const Evening start = passed.GetEvening();
    Calls(passed, {pass, pass, pass, pass});
    const Evening& evening = passed.GetEvening();
    EXPECT_EQ(DealInProgress(evening), nullptr);
    ASSERT_EQ(evening.rows.size(), 1u);
    EXPECT_EQ(evening.rows[0], ScoreRow{});
    EXPECT_EQ(evening.packs[0], start.packs[1]);
    EXPECT_EQ(evening.packs[1].dealer, south);
    EXPECT_EQ(evening.packs[1].style, 1u);
    EXPECT_EQ(evening.packs[1].state, STATE_SHUFFLED);
    EXPECT_EQ(evening.packsMade, 3u);

    // Its click deals the board 2 from East.
    Apply(passed, DeckStep(false));
    const DealRecord* deal = DealInProgress(passed.GetEvening());
    ASSERT_NE(deal, nullptr);
    EXPECT_EQ(deal->board, 2u);
    EXPECT_EQ(deal->dealer, east);
    EXPECT_EQ(deal->hands[west][12], start.packs[1].order[51]);
    EXPECT_EQ(passed.GetEvening().packs[0].state, STATE_DEALT);

    // End does the same: it deals the waiting pack and skips no deal.
    Game ended = SeededGame(8);
    Calls(ended, {pass, pass, pass, pass});
    Apply(ended, EndDeal());
    EXPECT_EQ(ended.GetEvening(), passed.GetEvening());
}

// ---- A whole rubber ----

// A pack that gives `declarer` every spade, the partner every heart, the
// left-hand opponent every club and the right-hand one every diamond.
std::array<CardId, cardsPerDeck> Stacked(int declarer)
{
    const std::array<int, 4> suitFromDeclarer{S, C, H, D};
    std::array<CardId, cardsPerDeck> order{};
    for (int seat = 0; seat < 4; ++seat)
        for (int k = 0; k < 13; ++k)
            order[static_cast<unsigned>(13 * seat + k)] =
                MakeCardId(k, suitFromDeclarer[static_cast<unsigned>((seat - declarer + 4) % 4)]);
    return order;
}

// The waiting pack stacked as a cheat would, while it lies shuffled.
void StackWaitingPack(Game& game, int declarer)
{
    Evening evening = game.GetEvening();
    ASSERT_EQ(evening.packs[1].state, STATE_SHUFFLED);
    evening.packs[1].order = Stacked(declarer);
    game = Game(evening);
}

TEST(GameRubber, FourDealsOfCommandsScoreByTheRules)
{
    Evening start;
    start.packs[0] = Pack{north, STATE_SHUFFLED, 0, Stacked(north)};
    start.packs[1] = Pack{east, STATE_SHUFFLED, 1, Stacked(east)};
    start.packsMade = 2;
    std::srand(99);
    Game game(start);
    Apply(game, DeckStep(false));

    // 1: North, four spades with every spade: thirteen tricks, game.
    Calls(game, {{4, S}, pass, pass, pass});
    PlayLowest(game, cardsPerDeck);
    Apply(game, DeckStep(true));
    // 2: East, two spades the same way: a partscore.
    Calls(game, {{2, S}, pass, pass, pass});
    PlayLowest(game, cardsPerDeck);
    StackWaitingPack(game, north);
    Apply(game, EndDeal());
    // 3: North, one no-trump doubled: East runs thirteen clubs.
    Calls(game, {pass, pass, {1, NT}, doubleCall, pass, pass, pass});
    PlayLowest(game, cardsPerDeck);
    StackWaitingPack(game, north);
    Apply(game, DeckStep(true));
    // 4: North again, four spades: the second game ends the rubber.
    Calls(game, {pass, {4, S}, pass, pass, pass});
    PlayLowest(game, cardsPerDeck);
    Apply(game, EndDeal());

    const Evening& evening = game.GetEvening();
    const std::vector<ScoreRow> expected = {
        Row(0, true, {150, 90}, {120}, {}),      // honours 150, three over
        Row(1, false, {150, 150}, {60}, {}),     // honours 150, five over
        Row(0, false, {}, {}, {2000}),           // seven down, doubled, vulnerable
        Row(0, true, {150, 90, 700}, {120}, {}), // the rubber: 700, East-West not vulnerable
    };
    EXPECT_EQ(evening.rows, expected);
    EXPECT_TRUE(RubberIsOver(evening.rows));
    std::array<unsigned, 2> totals{};
    for (const ScoreRow& row : evening.rows) {
        for (unsigned points : row.above)
            totals[row.side] += points;
        for (unsigned points : row.below)
            totals[row.side] += points;
        for (unsigned points : row.aboveOther)
            totals[1 - row.side] += points;
    }
    EXPECT_EQ(totals, (std::array<unsigned, 2>{1420, 2360}));

    ASSERT_EQ(evening.deals.size(), 5u);
    const std::array<std::array<bool, 2>, 5> vulnerable{
        {{false, false}, {true, false}, {true, false}, {true, false}, {false, false}}};
    for (unsigned k = 0; k < 5; ++k) {
        EXPECT_EQ(evening.deals[k].board, k + 1);
        EXPECT_EQ(evening.deals[k].dealer, static_cast<int>(k % 4));
        EXPECT_EQ(evening.deals[k].vulnerable, vulnerable[k]) << "deal " << k;
    }
    EXPECT_EQ(evening.packsMade, 6u);
}

// ---- Claims ----

TEST(GameClaim, TheClaimedTricksGoToTheDeclaringSideAndThePlayEnds)
{
    // In the middle of the third trick (9 cards played): 11 tricks are left.
    Game game = Playing();
    PlayLowest(game, 9);
    const DealRecord playing = game.GetEvening().deals.back();
    const std::array<unsigned, 2> before = TricksWon(playing);
    ASSERT_EQ(before[0] + before[1], 2u);
    EXPECT_EQ(TricksRemaining(playing), 11u);
    Apply(game, Claim());

    const DealRecord claimed = game.GetEvening().deals.back();
    EXPECT_TRUE(claimed.claimed);
    EXPECT_EQ(claimed.played, playing.played); // the cards stay where they are
    EXPECT_EQ(TricksWon(claimed), (std::array<unsigned, 2>{before[0] + 11, before[1]}));
    EXPECT_TRUE(IsPlayOver(claimed));
    EXPECT_TRUE(IsDealFinished(claimed));
    EXPECT_FALSE(IsPlayComplete(claimed));
    EXPECT_TRUE(IsConsistent(claimed));
    for (CardId card = 0; card < cardsPerDeck; ++card)
        EXPECT_FALSE(CanPlay(claimed, card)) << int(card);
    EXPECT_EQ(game.Refusal(CardCommand(0)), "the play is over");
    EXPECT_EQ(game.Refusal(Claim()), "the play is over");

    // The waiting pack comes in as after a deal played out, and the deal is
    // scored with the tricks claimed: one club by North, made with the rest.
    Apply(game, DeckStep(true));
    const Evening& evening = game.GetEvening();
    ASSERT_EQ(evening.rows.size(), 1u);
    EXPECT_EQ(evening.rows[0], ScoreDeal(claimed, {}));
    DealRecord played = claimed;
    played.claimed = false;
    EXPECT_FALSE(ScoreDeal(claimed, {}) == ScoreDeal(played, {}));
}

TEST(GameClaim, AClaimOnlyEndsAPlayUnderWay)
{
    const auto withClaim = [](Game game) {
        DealRecord deal = game.GetEvening().deals.back();
        deal.claimed = true;
        return deal;
    };
    EXPECT_TRUE(IsConsistent(withClaim(Playing())));
    EXPECT_FALSE(IsConsistent(withClaim(Bidding())));
    EXPECT_FALSE(IsConsistent(withClaim(PassedOut())));
    EXPECT_FALSE(IsConsistent(withClaim(PlayedOut())));
}

// ---- Undo and redo ----

struct UndoCase {
    const char* name;
    Game (*setUp)();
    Command command;
};

Game AfterThreeCalls()
{
    Game game = SeededGame(21);
    Calls(game, {{1, D}, pass, pass});
    return game;
}

Game AfterThreePasses()
{
    Game game = SeededGame(21);
    Calls(game, {pass, pass, pass});
    return game;
}

Game InTheFirstTrick()
{
    Game game = Playing();
    PlayLowest(game, 3);
    return game;
}

Game BeforeTheLastCard()
{
    Game game = Playing();
    PlayLowest(game, cardsPerDeck - 1);
    return game;
}

Game InThePlay()
{
    Game game = Playing();
    PlayLowest(game, 17);
    return game;
}

Command LowestCard(const Game& game)
{
    return CardCommand(LowestPlayable(game));
}

TEST(GameUndo, EveryKindOfStepComesBackExactly)
{
    const UndoCase cases[] = {
        {"an opening bid", Bidding, CallCommand({1, S})},
        {"the call that ends the auction", AfterThreeCalls, CallCommand(pass)},
        {"the pass that passes the deal out", AfterThreePasses, CallCommand(pass)},
        {"the opening lead", Playing, LowestCard(Playing())},
        {"the card that completes a trick", InTheFirstTrick, LowestCard(InTheFirstTrick())},
        {"the last card", BeforeTheLastCard, LowestCard(BeforeTheLastCard())},
        {"dealing after a pass-out", PassedOut, DeckStep(false)},
        {"the waiting pack after the play", PlayedOut, DeckStep(true)},
        {"End while bidding", AfterThreeCalls, EndDeal()},
        {"End in the play", InThePlay, EndDeal()},
        {"End after the play", PlayedOut, EndDeal()},
        {"a claim in a trick", InTheFirstTrick, Claim()},
    };
    for (const UndoCase& c : cases) {
        SCOPED_TRACE(c.name);
        Game game = c.setUp();
        const Evening before = game.GetEvening();
        Apply(game, c.command);
        const Evening after = game.GetEvening();
        ASSERT_NE(after, before);
        ASSERT_TRUE(game.CanUndo());
        EXPECT_FALSE(game.CanRedo());

        EXPECT_TRUE(game.Undo());
        EXPECT_EQ(game.GetEvening(), before);
        EXPECT_TRUE(game.CanRedo());
        EXPECT_TRUE(game.Redo());
        EXPECT_EQ(game.GetEvening(), after);
        EXPECT_FALSE(game.CanRedo());
        // Back and forth again: nothing is drawn anew.
        EXPECT_TRUE(game.Undo());
        EXPECT_EQ(game.GetEvening(), before);
        EXPECT_TRUE(game.Redo());
        EXPECT_EQ(game.GetEvening(), after);
    }
}

// Whose step each was, read from the step alone: the seat on turn (declarer
// for dummy's card), the seat whose turn it was with the pack, nobody for End.
// Checked against the rules' own view of the evening before each step of
// random evenings, and which steps count as a robot's by the seats.
TEST(GameStepSeat, TheSeatWhoseTurnTheStepWas)
{
    std::mt19937 random(23);
    unsigned kinds[5] = {};
    for (unsigned evening = 0; evening < 4; ++evening) {
        Game game = SeededGame(100 + evening);
        for (unsigned k = 0; k < 600; ++k) {
            const Evening before = game.GetEvening();
            commands::RandomStep(game, random);
            if (game.UndoSteps().empty() || game.GetEvening() == before)
                continue;
            const HistoryStep& step = game.UndoSteps().back();
            // A step made (or made again), not one taken back.
            if (!(TailOf(before, step.firstDeal, step.firstRow) == step.before) ||
                !(TailOf(game.GetEvening(), step.firstDeal, step.firstRow) == step.after))
                continue;
            const int seat = StepSeat(step);
            ++kinds[step.command.kind];
            const DealRecord* deal = DealInProgress(before);
            switch (step.command.kind) {
            case CMD_CALL:
                ASSERT_NE(deal, nullptr);
                EXPECT_EQ(seat, SeatToAct(*deal));
                EXPECT_TRUE(IsSeatToAct(before, seat));
                break;
            case CMD_CARD: {
                ASSERT_NE(deal, nullptr);
                const int holder = HolderOf(*deal, step.command.card);
                const int declarer = ContractOf(*deal).declarer;
                EXPECT_TRUE(holder == seat || (seat == declarer && holder == (declarer + 2) % 4))
                    << "card of " << holder << " by " << seat;
                break;
            }
            case CMD_CLAIM:
                ASSERT_NE(deal, nullptr);
                EXPECT_EQ(seat, ContractOf(*deal).declarer);
                break;
            case CMD_DECK_STEP:
                EXPECT_TRUE(IsSeatToAct(before, seat) ||
                            (step.command.isNext && seat == before.packs[1].dealer))
                    << seat;
                break;
            case CMD_END_DEAL:
                EXPECT_EQ(seat, noSeat);
                break;
            }
            std::array<bool, 4> robots{};
            EXPECT_FALSE(IsRobotStep(step, robots));
            if (seat != noSeat) {
                robots[static_cast<unsigned>(seat)] = true;
                EXPECT_TRUE(IsRobotStep(step, robots));
                robots = {true, true, true, true};
                robots[static_cast<unsigned>(seat)] = false;
                EXPECT_FALSE(IsRobotStep(step, robots));
            }
        }
    }
    for (unsigned kind : {CMD_CALL, CMD_CARD, CMD_DECK_STEP, CMD_END_DEAL})
        EXPECT_GT(kinds[kind], 0u) << "no step of kind " << kind;
    // The claim, which random steps do not make: the declarer's.
    Game claimed = InTheFirstTrick();
    Apply(claimed, Claim());
    EXPECT_EQ(StepSeat(claimed.UndoSteps().back()),
              ContractOf(*DealInProgress(InTheFirstTrick().GetEvening())).declarer);
}

// Who sits where is kept with the evening and is no step: undo and redo
// leave it, and it tells two evenings apart.
TEST(GameSeats, SeatingIsNoStep)
{
    Game game = Playing();
    EXPECT_FALSE(game.HasRobot());
    const Evening before = game.GetEvening();
    game.SetRobots({false, true, false, true});
    EXPECT_TRUE(game.HasRobot());
    EXPECT_NE(game.GetEvening(), before);
    const std::size_t steps = game.UndoSteps().size();
    EXPECT_EQ(game.UndoSteps().size(), steps);
    ASSERT_TRUE(game.Undo());
    EXPECT_EQ(game.GetEvening().robots, (std::array<bool, 4>{false, true, false, true}));
    ASSERT_TRUE(game.Redo());
    EXPECT_EQ(game.GetEvening().robots, (std::array<bool, 4>{false, true, false, true}));
}

TEST(GameUndo, AnEndPressedByMistakeBringsTheDealBack)
{
    Game game = InThePlay();
    const DealRecord dealBefore = game.GetEvening().deals.back();
    Apply(game, EndDeal());
    ASSERT_EQ(game.GetEvening().rows.size(), 1u);
    ASSERT_EQ(game.GetEvening().deals.size(), 2u);
    ASSERT_TRUE(game.Undo());
    const Evening& evening = game.GetEvening();
    EXPECT_TRUE(evening.rows.empty());
    ASSERT_NE(DealInProgress(evening), nullptr);
    EXPECT_EQ(*DealInProgress(evening), dealBefore);
    EXPECT_EQ(evening.packs[0].state, STATE_BID);
    // The play goes on from where it was.
    PlayLowest(game, 1);
    EXPECT_EQ(game.GetEvening().deals.back().played.size(), dealBefore.played.size() + 1);
}

TEST(GameUndo, ANewCommandDropsTheRedoStepsARefusedOneDoesNot)
{
    Game game = Bidding();
    EXPECT_FALSE(game.Undo());
    EXPECT_FALSE(game.Redo());
    Calls(game, {{1, C}, {1, D}, {1, H}});
    ASSERT_TRUE(game.Undo());
    ASSERT_TRUE(game.Undo());
    EXPECT_EQ(game.RedoSteps().size(), 2u);

    EXPECT_FALSE(game.Apply(CallCommand({1, C})));
    EXPECT_EQ(game.RedoSteps().size(), 2u);

    Apply(game, CallCommand({2, NT}));
    EXPECT_FALSE(game.CanRedo());
    EXPECT_FALSE(game.Redo());
    EXPECT_EQ(game.GetEvening().deals.back().calls, (std::vector<CallCode>{{1, C}, {2, NT}}));
    ASSERT_TRUE(game.Undo());
    ASSERT_TRUE(game.Undo());
    EXPECT_TRUE(game.GetEvening().deals.back().calls.empty());
    EXPECT_FALSE(game.Undo());
}

// Plays `count` deals: a few calls and cards, then End or the waiting pack.
void PlayDeals(Game& game, unsigned count, std::mt19937& random)
{
    for (unsigned k = 0; k < count; ++k) {
        Calls(game, {{1 + static_cast<int>(random() % 3), static_cast<int>(random() % 5)},
                     pass,
                     pass,
                     pass});
        PlayLowest(game, static_cast<unsigned>(random() % 53));
        Apply(game, IsPlayComplete(game.GetEvening().deals.back()) && random() % 2 == 0
                        ? DeckStep(true)
                        : EndDeal());
    }
}

TEST(GameUndo, ReachesBackToTheStartOfThePreviousDealAndNoFurther)
{
    std::mt19937 random(5);
    Game game = SeededGame(5);
    PlayDeals(game, 6, random);
    Calls(game, {{2, H}, pass, pass, pass});
    PlayLowest(game, 9);
    const Evening now = game.GetEvening();
    const std::size_t n = now.deals.size();
    // The previous deal as it stood when dealt.
    DealRecord previousAtStart = now.deals[n - 2];
    previousAtStart.calls.clear();
    previousAtStart.played.clear();

    bool passedItsStart = false;
    unsigned undone = 0;
    while (game.Undo()) {
        ++undone;
        const DealRecord* deal = DealInProgress(game.GetEvening());
        passedItsStart |=
            deal != nullptr && *deal == previousAtStart && game.GetEvening().deals.size() == n - 1;
    }
    EXPECT_TRUE(passedItsStart);
    // The last step undone dealt the previous deal: the one before it stands
    // as it was ended, and its own steps are gone.
    EXPECT_EQ(game.GetEvening().deals.size(), n - 2);
    EXPECT_EQ(game.GetEvening().rows.size(), n - 3);
    EXPECT_EQ(game.GetEvening().deals.back(), now.deals[n - 3]);

    // Redo walks all the way forward again.
    for (unsigned k = 0; k < undone; ++k)
        ASSERT_TRUE(game.Redo());
    EXPECT_EQ(game.GetEvening(), now);
}

TEST(GameUndo, HistoryStaysBoundedOverALongEvening)
{
    std::mt19937 random(77);
    Game game = SeededGame(77);
    std::size_t most = 0;
    for (unsigned k = 0; k < 500; ++k) {
        PlayDeals(game, 1, random);
        most = std::max(most, game.UndoSteps().size());
    }
    EXPECT_EQ(game.GetEvening().deals.size(), 501u);
    // The steps of the deal before, from the one that dealt it: at most
    // 1 + 4 calls + 52 cards + 1 ending here.
    EXPECT_LE(most, 58u);
    EXPECT_GE(game.UndoSteps().size(), 5u);
}

// ---- Random commands, undo and redo against a replay ----

// A command allowed now, drawn from `random`; every Apply gets its own srand
// seed, so that a replay draws the same shuffles.
Command RandomCommand(const Game& game, std::mt19937& random)
{
    const Evening& evening = game.GetEvening();
    for (;;) {
        const unsigned draw = static_cast<unsigned>(random() % 100);
        Command command;
        const DealRecord* deal = DealInProgress(evening);
        if (draw < 3) {
            command = EndDeal();
        } else if (draw < 8) {
            command = DeckStep(random() % 2 == 0);
        } else if (deal != nullptr && !IsAuctionDone(*deal)) {
            const std::vector<CallCode> legal = LegalCalls(deal->calls);
            command = CallCommand(random() % 3 != 0 ? pass : legal.at(random() % legal.size()));
        } else if (deal != nullptr) {
            command = CardCommand(static_cast<CardId>(random() % cardsPerDeck));
        } else {
            command = DeckStep(false);
        }
        if (game.Refusal(command).empty())
            return command;
    }
}

TEST(GameUndo, RandomStepsUndoneAndRedoneMatchAReplay)
{
    std::mt19937 random(31);
    std::srand(31);
    Game game;
    const Evening first = game.GetEvening();
    // The evenings Undo can go back to and the present one, last; the live
    // commands with the srand seed each was applied with.
    std::deque<Evening> expected{first};
    std::vector<std::pair<Command, unsigned>> live;
    std::vector<Evening> redoable;
    std::vector<std::pair<Command, unsigned>> redoableSteps;
    unsigned undos = 0, redos = 0, dealsEnded = 0;
    for (unsigned step = 0; step < 6000; ++step) {
        const unsigned draw = static_cast<unsigned>(random() % 100);
        // Undo and redo come in runs of up to 15 steps.
        const unsigned run = 1 + static_cast<unsigned>(random() % 15);
        if (draw < 10 && game.CanUndo()) {
            for (unsigned k = 0; k < run && game.CanUndo(); ++k) {
                ASSERT_GE(expected.size(), 2u);
                ASSERT_TRUE(game.Undo());
                redoable.push_back(expected.back());
                redoableSteps.push_back(live.back());
                expected.pop_back();
                live.pop_back();
                ++undos;
                ASSERT_EQ(game.GetEvening(), expected.back()) << "step " << step;
            }
        } else if (draw < 20 && game.CanRedo()) {
            for (unsigned k = 0; k < run && game.CanRedo(); ++k) {
                ASSERT_TRUE(game.Redo());
                expected.push_back(redoable.back());
                live.push_back(redoableSteps.back());
                redoable.pop_back();
                redoableSteps.pop_back();
                ++redos;
                ASSERT_EQ(game.GetEvening(), expected.back()) << "step " << step;
            }
        } else {
            const Command command = RandomCommand(game, random);
            const unsigned seed = static_cast<unsigned>(random());
            // What the command does to the evening, applied without history.
            Game plain(expected.back());
            std::srand(seed);
            ASSERT_TRUE(plain.Apply(command));
            std::srand(seed);
            ASSERT_TRUE(game.Apply(command));
            dealsEnded += plain.GetEvening().rows.size() > expected.back().rows.size() ? 1 : 0;
            expected.push_back(plain.GetEvening());
            live.emplace_back(command, seed);
            redoable.clear();
            redoableSteps.clear();
        }
        ASSERT_EQ(game.GetEvening(), expected.back()) << "step " << step;
        ASSERT_EQ(game.CanRedo(), !redoable.empty());
        ASSERT_GE(expected.size(), game.UndoSteps().size() + 1);
        while (expected.size() > game.UndoSteps().size() + 1)
            expected.pop_front();
        if (step % 500 == 0) {
            EXPECT_TRUE(Game::HistoryFits(game.GetEvening(), game.UndoSteps(), game.RedoSteps()));
        }
    }
    EXPECT_GT(undos, 1000u);
    EXPECT_GT(redos, 300u);
    EXPECT_GT(dealsEnded, 20u);

    // The live commands replayed on a new evening with the same draws.
    std::srand(31);
    Game replay;
    ASSERT_EQ(replay.GetEvening(), first);
    for (const auto& [command, seed] : live) {
        std::srand(seed);
        ASSERT_TRUE(replay.Apply(command));
    }
    EXPECT_EQ(replay.GetEvening(), game.GetEvening());

    // A game made from the evening and its history undoes and redoes alike,
    // through every evening kept above.
    Game restored(game.GetEvening(), game.UndoSteps(), game.RedoSteps());
    while (game.CanUndo()) {
        ASSERT_TRUE(game.Undo());
        ASSERT_TRUE(restored.Undo());
        expected.pop_back();
        ASSERT_EQ(game.GetEvening(), expected.back());
        ASSERT_EQ(restored.GetEvening(), game.GetEvening());
    }
    EXPECT_FALSE(restored.CanUndo());
    while (game.CanRedo()) {
        ASSERT_TRUE(game.Redo());
        ASSERT_TRUE(restored.Redo());
        ASSERT_EQ(restored.GetEvening(), game.GetEvening());
    }
    EXPECT_FALSE(restored.CanRedo());
}

// ---- A history read from outside ----

TEST(GameHistory, OnlyAHistoryThatLeadsBackAndForthFits)
{
    Game game = PlayedOut();
    Apply(game, DeckStep(true));
    Calls(game, {{1, NT}, pass});
    ASSERT_TRUE(game.Undo());
    const Evening& evening = game.GetEvening();
    const std::vector<HistoryStep>& undo = game.UndoSteps();
    const std::vector<HistoryStep>& redo = game.RedoSteps();
    ASSERT_TRUE(Game::HistoryFits(evening, undo, redo));
    EXPECT_TRUE(Game::HistoryFits(evening, {}, {}));

    struct Broken {
        const char* name;
        std::vector<HistoryStep> undo;
        std::vector<HistoryStep> redo;
    };
    std::vector<Broken> broken;
    const auto add = [&](const char* name, auto change) {
        Broken b{name, undo, redo};
        change(b);
        broken.push_back(std::move(b));
    };
    add("steps out of order",
        [](Broken& b) { std::swap(b.undo[b.undo.size() - 1], b.undo[b.undo.size() - 2]); });
    add("a step that does not end where the evening is",
        [](Broken& b) { b.undo.back().after.packsMade += 1; });
    add("a redo step that does not start where the evening is",
        [](Broken& b) { b.redo.back().before.deals.back().calls.push_back(pass); });
    add("a deal index past the end", [](Broken& b) { b.undo.back().firstDeal += 5; });
    add("a row index past the end", [](Broken& b) { b.redo.back().firstRow += 1; });
    add("a pack with a card twice", [](Broken& b) {
        b.undo.front().before.packs[1].order[0] = b.undo.front().before.packs[1].order[1];
    });
    add("a deal with an illegal call",
        [](Broken& b) { b.undo.front().before.deals.back().calls.assign(1, redoubleCall); });
    add("a row of a third side",
        [](Broken& b) { b.undo.front().after.rows.assign(1, Row(2, false, {}, {}, {})); });
    for (const Broken& b : broken)
        EXPECT_FALSE(Game::HistoryFits(evening, b.undo, b.redo)) << b.name;

    Game restored(evening, undo, redo);
    EXPECT_EQ(restored.UndoSteps(), undo);
    EXPECT_EQ(restored.RedoSteps(), redo);
}

// ---- Packs made from given hands ----

// Hands no shuffle is likely to give: the pack in id order, its cards
// turned by `turn` places before it is dealt.
DealtHands GivenHands(unsigned turn)
{
    PackOrder order{};
    for (unsigned k = 0; k < cardsPerDeck; ++k)
        order[k] = static_cast<CardId>((k + turn) % cardsPerDeck);
    return HandsDealtFrom(order);
}

struct SourceCase {
    const char* name;
    Game (*setUp)();
    bool isCurrentGiven; // the first hands go to the current pack
};

// The given hands are dealt in their order, from the current pack when
// nothing was done with it, else from the waiting one; the dealers and the
// boards go on as the rubber has them, and shuffles come back afterwards.
TEST(GameDealSource, GivenHandsAreDealtInTheirOrderThenShufflesComeBack)
{
    const SourceCase cases[] = {
        {"a fresh evening", [] { return Game(); }, true},
        {"a deal with a call made",
         [] {
             Game game = Bidding();
             Calls(game, {{1, C}});
             return game;
         },
         false},
        {"a deal passed out, the pack not dealt", PassedOut, true},
    };
    const DealtHands a = GivenHands(5);
    const DealtHands b = GivenHands(31);
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Game game = c.setUp();
        const Evening before = game.GetEvening();
        game.DealFrom({a, b});
        EXPECT_FALSE(game.CanUndo());
        EXPECT_EQ(ProcedureFault(game.GetEvening()), "");
        EXPECT_EQ(game.GetEvening().packs[0].dealer, before.packs[0].dealer);
        EXPECT_EQ(game.GetEvening().packsMade, before.packsMade);
        if (c.isCurrentGiven) {
            if (DealInProgress(game.GetEvening()) == nullptr)
                Apply(game, DeckStep(false));
        } else {
            // The deal under way stays as it was.
            EXPECT_EQ(game.GetEvening().deals, before.deals);
            Apply(game, EndDeal());
        }
        const std::size_t firstIndex = game.GetEvening().deals.size() - 1;
        EXPECT_EQ(game.Source().firstDeal, firstIndex);
        const int firstDealer = game.GetEvening().deals.back().dealer;
        EXPECT_EQ(game.GetEvening().deals.back().hands, a);
        Apply(game, EndDeal());
        EXPECT_EQ(game.GetEvening().deals.back().hands, b);
        EXPECT_EQ(game.GetEvening().deals.back().dealer, (firstDealer + 1) % 4);
        Apply(game, EndDeal());
        const Evening& evening = game.GetEvening();
        EXPECT_EQ(evening.deals.size(), firstIndex + 3);
        EXPECT_NE(evening.deals.back().hands, a);
        EXPECT_NE(evening.deals.back().hands, b);
        EXPECT_TRUE(IsWholePack(evening.packs[0].order));
        EXPECT_EQ(ProcedureFault(evening), "");
    }
}

// A deal of given hands undone and dealt again is the same deal: the hands
// belong to the pack's place in the evening, not to a count of packs made.
TEST(GameDealSource, UndoneAndDealtAgainTheSameHands)
{
    const DealtHands a = GivenHands(7);
    const DealtHands b = GivenHands(19);
    const DealtHands c = GivenHands(40);
    Game game;
    game.DealFrom({a, b, c});
    Apply(game, EndDeal());
    ASSERT_EQ(game.GetEvening().deals.back().hands, b);
    Calls(game, {{1, NT}});
    const Evening withCall = game.GetEvening();
    EXPECT_TRUE(game.Undo());
    EXPECT_TRUE(game.Undo());
    EXPECT_EQ(game.GetEvening().deals.back().hands, a);
    // Dealt again by a new End rather than redone.
    Apply(game, EndDeal());
    EXPECT_EQ(game.GetEvening().deals.back().hands, b);
    Apply(game, EndDeal());
    EXPECT_EQ(game.GetEvening().deals.back().hands, c);
    EXPECT_TRUE(game.Undo());
    EXPECT_TRUE(game.Redo());
    EXPECT_EQ(game.GetEvening().deals.back().hands, c);
    EXPECT_EQ(game.GetEvening().deals[1].hands, withCall.deals[1].hands);
    // Copies of the game deal as it does.
    Game copy = game;
    Apply(copy, EndDeal());
    EXPECT_NE(copy.GetEvening().deals.back().hands, c);
    EXPECT_TRUE(IsWholePack(copy.GetEvening().packs[0].order));
}

} // namespace
