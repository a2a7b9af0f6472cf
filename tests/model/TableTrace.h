/*
 * Expands seeded scripts into table actions, plays them on the game model and holds the recorded
 * results to compare with. A run's seed, length and weights go through MakeScript into ScriptStep
 * values; TakeStep resolves one of them against the game's present state, hands a Command to
 * Game::Apply and reports whether it was taken. Steps have to go in script order from a newly
 * built game, because a choice is an index into whatever is legal at that moment. The digest
 * helpers and ParseCalls bring the model's packs, deals and calls into the form the records use.
 */
#pragma once
// What the widget table did before the game model existed, kept for the
// model's tests. The table was run from seeded scripts of abstract choices
// (a call, a card, End, a click on either pack), each from its own rand()
// seed, and what it did was recorded here: which steps it took, the two
// packs on the table after every step (dealer, back, state and card order),
// every deal and every score row, and what its deal in progress read after
// each step. The widget procedure is gone; the tests take the same steps on
// the model and hold it to these records.
//
// Card orders, the cards of a deal and a deal's readings are kept as 64-bit
// FNV-1a digests, one per pack or deal, so that a difference names the pack
// or the deal where it lies.

#include "model/Game.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace trace {

// A kind says what to try, not what will happen: when it does not fit the game at that moment,
// TakeStep returns false, which is a normal outcome and not an error. RecordedRun::taken keeps the
// refusals as well, so a step wrongly accepted shows up just like one wrongly refused.
enum StepKind {
    STEP_CALL,          // the choice-th legal call (modulo their number), while bidding
    STEP_CARD,          // the choice-th playable card in id order, while playing
    STEP_END,           // End, while a deal is in progress
    STEP_CLICK_CURRENT, // a click on the current pack, when it takes one
    STEP_CLICK_NEXT,    // a click on the waiting pack, when it takes one
};

// One entry of a script. The choice is an index that is reduced modulo the number of options only
// when the step is taken, so a whole script can be drawn before there is a game and still fit
// whatever position a step meets.
struct ScriptStep {
    StepKind kind = STEP_CALL;
    // Read for STEP_CALL and STEP_CARD alone; End and the clicks ignore it. MakeScript fills it
    // with 0 to 999.
    unsigned choice = 0;
};

// A script of `length` steps drawn from its own generator (never rand(), which
// the shuffles read). Calls are passes two times in three; the weights are
// per mille for a call, a card, End and a click on the current pack; the rest
// click the waiting pack.
inline std::vector<ScriptStep> MakeScript(unsigned seed, unsigned length, unsigned callWeight,
                                          unsigned cardWeight, unsigned endWeight,
                                          unsigned currentWeight)
{
    // The C++ standard fixes the output sequence of mt19937 for a given seed, so a script comes
    // out the same with any standard library. The draws below use a plain modulo because the
    // results of the standard distributions are left to the implementation; switching to one could
    // change the scripts and part them from the records.
    std::mt19937 random(seed);
    std::vector<ScriptStep> script;
    for (unsigned k = 0; k < length; ++k) {
        // The order of the draws is part of the data: first the kind, then the choice, then for a
        // call one more. Swapping them, or adding or dropping one, shifts the rest of the sequence
        // and gives different steps from there on.
        const unsigned draw = static_cast<unsigned>(random() % 1000);
        ScriptStep step;
        // Drawn for each step, even for End and the clicks that never read it, so that the kind of
        // a step does not decide whether this number is consumed.
        step.choice = static_cast<unsigned>(random() % 1000);
        // The weights are laid end to end over 0 to 999. With 150, 800, 4 and 30, as in Run11, a
        // draw of 0 to 149 is a call, 150 to 949 a card, 950 to 953 End, 954 to 983 a click on the
        // current pack, and the remaining 984 to 999 a click on the waiting one. The four weights
        // should not add up to more than 1000, or the later kinds lose part of their share.
        if (draw < callWeight) {
            step.kind = STEP_CALL;
            // This third draw is made for calls alone, so a step uses up two or three numbers of
            // the sequence. When it is a multiple of 3 the choice drawn above stands, and that too
            // can fall on the first legal call once it is reduced.
            if (random() % 3 != 0)
                step.choice = 0; // a pass: the first legal call
        } else if (draw < callWeight + cardWeight) {
            step.kind = STEP_CARD;
        } else if (draw < callWeight + cardWeight + endWeight) {
            step.kind = STEP_END;
        } else if (draw < callWeight + cardWeight + endWeight + currentWeight) {
            step.kind = STEP_CLICK_CURRENT;
        } else {
            step.kind = STEP_CLICK_NEXT;
        }
        script.push_back(step);
    }
    return script;
}

// Takes the step on the model as the table took it: a call only while the
// current pack is dealt and bid, a card only in the play, End and the clicks
// whenever the game allows them. Returns whether the step was taken.
inline bool TakeStep(Game& game, const ScriptStep& step)
{
    // The evening is held by reference and the deal by pointer, and both are read only before
    // Apply at the end changes the game. Code added after that call should fetch them again rather
    // than rely on these.
    const Evening& evening = game.GetEvening();
    const DealRecord* deal = DealInProgress(evening);
    Command command;
    switch (step.kind) {
    case STEP_CALL: {
        // Both tests matter: the pointer guards the access to deal->calls below, and STATE_DEALT
        // limits calls to the bidding. Once the current pack is in STATE_BID the same step is
        // refused and the card branch takes over.
        if (deal == nullptr || evening.packs[0].state != STATE_DEALT)
            return false;
        // The list depends on the calls made so far, so the same choice can mean different calls
        // at different points. Its order counts as much as its content: choice 0 has to be the
        // pass, since MakeScript relies on that for its passes.
        const std::vector<CallCode> legal = LegalCalls(deal->calls);
        command.kind = CMD_CALL;
        // The remainder folds the choice into the list: with 5 legal calls, choice 7 gives 7 % 5 =
        // 2, the third of them. This needs at least one legal call for as long as the pack is in
        // STATE_DEALT.
        command.call = legal.at(step.choice % legal.size());
        break;
    }
    case STEP_CARD: {
        // The mirror of the test for calls: cards are tried only with the current pack in
        // STATE_BID, so a card step that falls in the bidding returns false without reaching the
        // game.
        if (deal == nullptr || evening.packs[0].state != STATE_BID)
            return false;
        // Collected by rising card id and not in the order of a hand. The choice is an index into
        // this list, so another scan order would pick other cards and change the digests of the
        // deals played.
        std::vector<CardId> playable;
        for (CardId id = 0; id < cardsPerDeck; ++id)
            if (CanPlay(*deal, id))
                playable.push_back(id);
        // With nothing playable the step counts as not taken. The test also keeps the modulo below
        // from dividing by zero.
        if (playable.empty())
            return false;
        command.kind = CMD_CARD;
        // For example, with 13 playable cards choice 500 gives 500 % 13 = 6, the seventh card from
        // the lowest id.
        command.card = playable.at(step.choice % playable.size());
        break;
    }
    case STEP_END:
        // The table's scripts pressed End only with a deal in progress.
        if (deal == nullptr)
            return false;
        command.kind = CMD_END_DEAL;
        break;
    case STEP_CLICK_CURRENT:
    case STEP_CLICK_NEXT:
        // Nothing is checked here for the clicks: both become the same command, told apart by
        // isNext, and Apply decides whether the pack takes the click. Its answer becomes the
        // result of the step.
        command.kind = CMD_DECK_STEP;
        command.isNext = step.kind == STEP_CLICK_NEXT;
        break;
    }
    // A command that passed the tests above can still be refused here, so the result comes from
    // the game and not from the fact that a command was built. The recorded flags are to be
    // compared with this value.
    return game.Apply(command);
}

// 64-bit FNV-1a of `size` bytes, continuing from `digest`.
inline std::uint64_t Digest(const void* data, std::size_t size,
                            std::uint64_t digest = 14695981039346656037ull)
{
    // Reads the data as raw bytes, so the result depends on the element type and its memory layout
    // as well as on the values. With a size of 0 the loop does not run and the incoming digest is
    // returned unchanged.
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t k = 0; k < size; ++k) {
        // The XOR has to come before the multiplication: that order is what makes it FNV-1a and
        // not FNV-1, and the recorded digests hold for this order only.
        digest ^= bytes[k];
        // The product is meant to overflow; unsigned arithmetic keeps it modulo 2 to the power 64,
        // which is well defined.
        digest *= 1099511628211ull;
    }
    return digest;
}

// The digest of a pack's card order.
inline std::uint64_t OrderDigest(const Pack& pack)
{
    // The element count is passed as the byte count, so this covers the whole order only while a
    // card in it takes one byte. A wider card type would need the size multiplied by the size of
    // an element, and would change the digests as well.
    return Digest(pack.order.data(), pack.order.size());
}

// The digest of a deal's cards: the hands as dealt, seat by seat, then the
// cards played in order.
inline std::uint64_t CardsDigest(const DealRecord& deal)
{
    // The same starting value as the default of Digest, written out because the digest is carried
    // from hand to hand. Chaining gives the same result as one pass over all the bytes laid end to
    // end, so the borders between the hands leave no mark of their own.
    std::uint64_t digest = 14695981039346656037ull;
    for (const auto& hand : deal.hands)
        digest = Digest(hand.data(), hand.size(), digest);
    // With no card played this step adds nothing and the result covers the hands alone. It then
    // equals the digest of the pack's order in the records: board 1 of Run11 has 0 cards played
    // and 0x0e3b85e5884b484b, the same value as the first pack of that run. Once cards are played
    // the two differ, as the played cards are folded in after the hands.
    return Digest(deal.played.data(), deal.played.size(), digest);
}

// The calls of a recorded deal: "P", "X", "XX" or a level and a strain
// letter of CDHSN, separated by spaces.
inline std::vector<CallCode> ParseCalls(const std::string& text)
{
    std::vector<CallCode> calls;
    std::size_t at = 0;
    // An empty text skips the loop and gives an empty list, which stands for a deal without any
    // calls.
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos)
            end = text.size();
        // The text has to be well formed, with single spaces and no leading one. An empty piece,
        // as from two spaces in a row, fits none of the three words and makes call.at(0) throw
        // std::out_of_range; so does a level without a strain letter at call.at(1). In a good
        // piece such as "1D" the level is '1' - '0' = 1 and the strain is 1, the place of D in
        // CDHSN.
        const std::string call = text.substr(at, end - at);
        if (call == "P")
            calls.push_back(passCall);
        else if (call == "X")
            calls.push_back(doubleCall);
        else if (call == "XX")
            calls.push_back(redoubleCall);
        else
            calls.emplace_back(call.at(0) - '0',
                               static_cast<int>(std::string("CDHSN").find(call.at(1))));
        // Steps over the space. For "P X" the first piece ends at 1 and the next starts at 2; that
        // one ends at 3, the size of the text, so the position becomes 4 and the loop stops.
        at = end + 1;
    }
    return calls;
}

// The place in the list is the number by which PackChange refers to a pack. In runs 11, 12 and 13
// it also ties packs to deals: board n is dealt from the pack at index n - 1 and has the same
// dealer.
struct RecordedPack {
    int dealer;
    // In the recorded runs the first two packs have 0 and 1, and from the third on the values go
    // 1, 0, 1, 0. The second and the third pack thus share a back, which a plain alternation from
    // the start would get wrong.
    unsigned style; // which of the table's two backs
    std::uint64_t order;
};

// From `after` steps of the script on (0: as the table was built), the
// current and the next pack (indexes into the packs made) in their states.
struct PackChange {
    // Counts steps, taken or not, and the entry holds until the next one. In Run11 {30, 2,
    // shuffled, ...} is followed by {164, 2, dealt, ...}: after 30 steps, so after the step with
    // index 29, pack 2 is current but undealt, and it stays so until the step with index 163 deals
    // it.
    unsigned after;
    unsigned current;
    int currentState;
    unsigned next;
    int nextState;
};

// Boards count from 1 and the dealer moves on by one seat with each, starting at 0, so the dealer
// is (board - 1) % 4: board 14 has (14 - 1) % 4 = 1. The records have neither side vulnerable on
// any board, so they say nothing about how a vulnerable side is scored.
struct RecordedDeal {
    unsigned board;
    int dealer;
    std::array<bool, 2> vulnerable;
    const char* calls;
    // Anything from 0 to 52. A number below 52 after a finished auction means that the deal was
    // broken off or was still being played when the script ran out; the row list tells which, as a
    // deal still open has no row yet.
    unsigned cardsPlayed;
    std::uint64_t cards; // CardsDigest
};

// The lines a deal in progress read after the steps it was in progress,
// and their digest (each line followed by a newline).
struct RecordedReadings {
    // Ties the readings to a deal by its number, so a difference can be traced to one board even
    // though the readings themselves are not kept.
    unsigned board;
    unsigned lines;
    // The newline after each line is part of the digest and keeps the borders between lines:
    // without it "ab" then "c" would give the same value as "a" then "bc". The digest runs over
    // the text itself, so any change to the wording of a reading changes it, even where the game
    // behaves the same.
    std::uint64_t digest;
};

// One script as the table ran it; a run records only what its tests read,
// the other lists are empty.
struct RecordedRun {
    // The runs below fill this struct by position, so the order of the fields is fixed by their
    // initializers. These six come in the order in which MakeScript takes them, and a new field in
    // the middle would shift the values that follow it in every run.
    unsigned seed, length, callWeight, cardWeight, endWeight, currentWeight;
    // Whether each step was taken: hex digit k holds steps 4k (lowest bit) to 4k + 3.
    const char* taken;
    std::vector<RecordedPack> packs; // in the order made
    // Changes only, in rising order of `after` and beginning with the state at 0. To check a step
    // without an entry of its own, compare it with the last entry before it.
    std::vector<PackChange> changes;
    std::vector<RecordedDeal> deals;
    // One row for each finished deal, in the order of the boards, also for deals passed out or
    // broken off. A deal still open at the end has none, so Run11 has 25 deals and 24 rows: its
    // board 25 is still being bid.
    std::vector<ScoreRow> rows;
    std::vector<RecordedReadings> readings;
    // Counts the waiting pack as well, so it runs ahead of the deals: Run11 made 26 packs for 25
    // deals. It is given separately because not every run lists its packs.
    unsigned packsMade;

    // Builds the script anew on each call, with the same steps each time, as the result depends
    // only on the six numbers. Keep the returned vector when looping over it.
    std::vector<ScriptStep> Script() const
    {
        return MakeScript(seed, length, callWeight, cardWeight, endWeight, currentWeight);
    }
    // Counts steps from 0 and has no bounds check, so it may only be asked about a run that
    // recorded its flags, and for steps below its length. A run of 800 steps has 200 digits.
    bool Taken(std::size_t step) const
    {
        const char digit = taken[step / 4];
        // Only digits and lower-case letters are understood, which is how the records are written:
        // 'c' gives 'c' - 'a' + 10 = 12.
        const int value = digit <= '9' ? digit - '0' : digit - 'a' + 10;
        // The shift binds tighter than the &, so the wanted bit is moved down first and then
        // isolated. The value 12 is binary 1100, so of its four steps the third and the fourth
        // were taken.
        return (value >> (step % 4) & 1) != 0;
    }
};

// ---- The records, as the table made them before the model existed ----

// Pack states as the records write them.
constexpr int shuffled = STATE_SHUFFLED;
// Taken from the model's enumerators and not written as numbers, so the records stay right if the
// enumerators are renumbered.
constexpr int dealt = STATE_DEALT;
constexpr int bid = STATE_BID;

// Seed 11, for GameAgainstTable.
inline const RecordedRun& Run11()
{
    // Built on the first call and kept until the program ends, so the reference stays valid; being
    // in an inline function, it is one object for all the sources that include this header. The
    // lists check one another: the flags begin 08002132, so steps 7, 17, 20, 24, 25 and 29 were
    // taken. Step 7 is the single pass of board 1, step 17 brings pack 1 after 18 steps, and the
    // other four are the passes of board 2, after which pack 2 is current from 30. A passed-out
    // deal leaves the next pack shuffled, not dealt.
    static const RecordedRun run{
        11,
        2500,
        150,
        800,
        4,
        30,
        "08002132000000000000000000000000000000008080810402601000008800cf5ff7f7bbf70af5a4"
        "61000000000000000000102801205000000800dbdfdfffb7ffebf100000000001000100201200000"
        "000000000c0101080000c9020180004841020fdbf3bed7fd4edf7e1084c004000000000000000000"
        "00200080012800080008fbfdfd7f7976dafd700a000008c1003002430ebfffff956fee3fd3000008"
        "a30000000880008242effeffef6effefa30000008020004141000910802002405aedb1d7d5efdcdf"
        "f3b7221213c77edf751290000d02000000141100480040001102000830040c757fef06000209fefd"
        "ffdefb9feef10000000000000000000000008088021018020000800538e7fbadffafdfe63f300000"
        "00000000000002400444600002800007dffff17ce7cdf4fd6a001000310002200",
        {{0, 0, 0x0e3b85e5884b484bull}, {1, 1, 0x1b50764038d6f1b1ull},
         {2, 1, 0x1c9053a0065a8f1bull}, {3, 0, 0xcd9e2c9f355247dbull},
         {0, 1, 0x19c8b961f9d94be3ull}, {1, 0, 0xe402b97a7b4dc8b9ull},
         {2, 1, 0x54b81bf633059ea3ull}, {3, 0, 0xff96ed0a4d5a52a9ull},
         {0, 1, 0x2f1bf1d9fba3fad1ull}, {1, 0, 0x23405722a99b9dc9ull},
         {2, 1, 0x1b4a2167e0ba95a5ull}, {3, 0, 0x37f3e85296b5415full},
         {0, 1, 0x2dd6f7d741bc0521ull}, {1, 0, 0x9965064b1e3df009ull},
         {2, 1, 0x757ddcb3b5c462c7ull}, {3, 0, 0xcdfb8ab337c612b1ull},
         {0, 1, 0x035515eb31071457ull}, {1, 0, 0x6465de6961651ef7ull},
         {2, 1, 0xf54ea5070b0514e7ull}, {3, 0, 0xb4691c2f777d2e85ull},
         {0, 1, 0xacc78e98b8f7cbd3ull}, {1, 0, 0x4495992bf2f5623dull},
         {2, 1, 0xe34e4e109426dcbbull}, {3, 0, 0x9a666ebb2337f701ull},
         {0, 1, 0x5c0c027a896b34d3ull}, {1, 0, 0x367e06738b7038e1ull}},
        {{0, 0, dealt, 1, shuffled},         {18, 1, dealt, 2, shuffled},
         {30, 2, shuffled, 3, shuffled},     {164, 2, dealt, 3, shuffled},
         {251, 2, bid, 3, shuffled},         {401, 3, dealt, 4, shuffled},
         {473, 3, bid, 4, shuffled},         {577, 4, dealt, 5, shuffled},
         {618, 5, shuffled, 6, shuffled},    {679, 5, dealt, 6, shuffled},
         {704, 6, shuffled, 7, shuffled},    {723, 6, dealt, 7, shuffled},
         {734, 7, shuffled, 8, shuffled},    {741, 7, dealt, 8, shuffled},
         {789, 7, bid, 8, shuffled},         {868, 8, dealt, 9, shuffled},
         {887, 9, shuffled, 10, shuffled},   {970, 9, dealt, 10, shuffled},
         {1041, 9, bid, 10, shuffled},       {1118, 10, dealt, 11, shuffled},
         {1190, 10, bid, 11, shuffled},      {1280, 11, dealt, 12, shuffled},
         {1286, 12, shuffled, 13, shuffled}, {1320, 12, dealt, 13, shuffled},
         {1354, 12, bid, 13, shuffled},      {1444, 13, dealt, 14, shuffled},
         {1493, 14, dealt, 15, shuffled},    {1546, 14, bid, 15, shuffled},
         {1622, 15, dealt, 16, shuffled},    {1643, 15, bid, 16, shuffled},
         {1669, 16, dealt, 17, shuffled},    {1681, 17, shuffled, 18, shuffled},
         {1684, 17, dealt, 18, shuffled},    {1710, 18, shuffled, 19, shuffled},
         {1737, 18, dealt, 19, shuffled},    {1763, 19, shuffled, 20, shuffled},
         {1768, 19, dealt, 20, shuffled},    {1806, 20, shuffled, 21, shuffled},
         {1824, 20, dealt, 21, shuffled},    {1847, 20, bid, 21, shuffled},
         {1871, 21, dealt, 22, shuffled},    {1904, 21, bid, 22, shuffled},
         {2068, 22, dealt, 23, shuffled},    {2152, 22, bid, 23, shuffled},
         {2294, 23, dealt, 24, shuffled},    {2365, 23, bid, 24, shuffled},
         {2438, 24, dealt, 25, shuffled}},
        {{1, 0, {false, false}, "P", 0, 0x0e3b85e5884b484bull},
         {2, 1, {false, false}, "P P P P", 0, 0x1b50764038d6f1b1ull},
         {3, 2, {false, false}, "P 1D P 7H P P 7S 7N P P P", 52, 0xa18e122e67cdd0abull},
         {4, 3, {false, false}, "P 4D 4S 5H 7N P P P", 52, 0x6ead11136e4a61a1ull},
         {5, 0, {false, false}, "P P P P", 0, 0x19c8b961f9d94be3ull},
         {6, 1, {false, false}, "P P P P", 0, 0xe402b97a7b4dc8b9ull},
         {7, 2, {false, false}, "P P P P", 0, 0x54b81bf633059ea3ull},
         {8, 3, {false, false}, "P 4N 5S X P P P", 52, 0x1bca8c5e64000bb1ull},
         {9, 0, {false, false}, "P P P P", 0, 0x2f1bf1d9fba3fad1ull},
         {10, 1, {false, false}, "P P P 5S P P P", 52, 0x3e8bb13fd959e8cbull},
         {11, 2, {false, false}, "6N 7H P P X P P 7S X P P P", 52, 0x7fc1a091f3b78913ull},
         {12, 3, {false, false}, "P P P P", 0, 0x37f3e85296b5415full},
         {13, 0, {false, false}, "5H 6S 7H P P P", 52, 0x4c7fa39360ce2a67ull},
         {14, 1, {false, false}, "P P 1S P 7S", 0, 0x9965064b1e3df009ull},
         {15, 2, {false, false}, "P P P 2S P P 5H 6N P P P", 52, 0xf15963ba55903c29ull},
         {16, 3, {false, false}, "P 7N X P P P", 20, 0xd396db3e6b150c80ull},
         {17, 0, {false, false}, "P P P P", 0, 0x035515eb31071457ull},
         {18, 1, {false, false}, "P P P P", 0, 0x6465de6961651ef7ull},
         {19, 2, {false, false}, "P P P P", 0, 0xf54ea5070b0514e7ull},
         {20, 3, {false, false}, "P P P P", 0, 0xb4691c2f777d2e85ull},
         {21, 0, {false, false}, "1C P P P", 18, 0x90d694e3ec92b326ull},
         {22, 1, {false, false}, "P 3H 4S P P P", 52, 0x2842070466b40845ull},
         {23, 2, {false, false}, "3S P P 6H P 6N 7N P P X P P P", 52, 0xcf85d7461df43dbdull},
         {24, 3, {false, false}, "P 1S 6D 7D P 7S P P P", 52, 0xf43cd382b3e2f879ull},
         {25, 0, {false, false}, "P P P 4S P 5S P", 0, 0x5c0c027a896b34d3ull}},
        {{0, false, {}, {}, {}},    {0, false, {}, {}, {}},     {1, false, {}, {}, {400}},
         {1, false, {}, {}, {250}}, {0, false, {}, {}, {}},     {0, false, {}, {}, {}},
         {0, false, {}, {}, {}},    {1, false, {}, {}, {500}},  {0, false, {}, {}, {}},
         {0, false, {}, {}, {350}}, {1, false, {}, {}, {1700}}, {0, false, {}, {}, {}},
         {0, false, {}, {}, {350}}, {1, false, {}, {}, {}},     {1, false, {}, {}, {250}},
         {0, false, {}, {}, {}},    {0, false, {}, {}, {}},     {0, false, {}, {}, {}},
         {0, false, {}, {}, {}},    {0, false, {}, {}, {}},     {0, false, {}, {}, {}},
         {1, false, {}, {}, {250}}, {0, false, {}, {}, {1700}}, {0, false, {}, {}, {250}}},
        {},
        26};
    return run;
}

// Seed 12, for GameAgainstTable.
inline const RecordedRun& Run12()
{
    // The run with the most calls: 550 of 1000 draws are calls and 250 cards, so many deals are
    // opened and none gets past 10 cards. The flags begin 7e, so steps 0, 1, 2, 5, 6 and 7 were
    // taken: five calls, "P P P 3H P", and then the step that puts pack 1 on the table after 8
    // steps. Row 49 holds a 100 although only 2 cards of board 49 were played, so a deal that was
    // broken off must not be assumed to have an empty row.
    static const RecordedRun run{
        12,
        800,
        550,
        250,
        60,
        70,
        "7e724bbd68aecfe5c7730da8af8bbc18dc2d8e386847c7ebb20e44073e3192a0282a20000084027a"
        "9ba879702a0901096c4decd9d32e08288a5dca05271076f6a100000084d0000087f6e45dc89830c7"
        "f26d14888ab33444df6b004c75afd22caff1000d",
        {{0, 0, 0x55a1865a3ca4c0fbull}, {1, 1, 0xa300b6a54f15de35ull},
         {2, 1, 0x633c86b11c300377ull}, {3, 0, 0xc850e003e22dc08dull},
         {0, 1, 0xe2f4f55d9833084full}, {1, 0, 0xfe94efd6500eb401ull},
         {2, 1, 0xae81b88606f24977ull}, {3, 0, 0x30bb09514859827dull},
         {0, 1, 0x5746e4e05744ec3full}, {1, 0, 0x696bd974582ec79bull},
         {2, 1, 0xe0c9886bad4a71a5ull}, {3, 0, 0x6ada665594816263ull},
         {0, 1, 0x287b09605ede9927ull}, {1, 0, 0x37aa9701c524c629ull},
         {2, 1, 0x9648ab1f5cd8a027ull}, {3, 0, 0x532e5a7fdd04b461ull},
         {0, 1, 0xead275421afce9adull}, {1, 0, 0x445d9d865a2ef05full},
         {2, 1, 0x52c8f851ff8ffdbdull}, {3, 0, 0x3d3f08b41460cc5full},
         {0, 1, 0x154ed22e571b5af7ull}, {1, 0, 0xfb17732dcb2c1949ull},
         {2, 1, 0xede6dd9a0241ea8bull}, {3, 0, 0x8a1bbb1ca68b0b8bull},
         {0, 1, 0x3e230b437cb09d53ull}, {1, 0, 0xc44d3c8f90947481ull},
         {2, 1, 0x0771e926b4231d0dull}, {3, 0, 0x5a39b86cb8536de1ull},
         {0, 1, 0x0e647376dd11a873ull}, {1, 0, 0x151f3d69e8e4178bull},
         {2, 1, 0x198432a0767b682dull}, {3, 0, 0x39fe42d3f8e89ca5ull},
         {0, 1, 0x59005471967994a1ull}, {1, 0, 0x11c91c5b29d18637ull},
         {2, 1, 0x2090a791e87a60e3ull}, {3, 0, 0x598b0f5e724a0aa3ull},
         {0, 1, 0x919f406d389f6669ull}, {1, 0, 0x62d27bec3269b207ull},
         {2, 1, 0xdabd5de337b1403bull}, {3, 0, 0xb42a65af86d7371bull},
         {0, 1, 0x508a797859e03eafull}, {1, 0, 0x43d50c4f31744047ull},
         {2, 1, 0xa97aa2527592d709ull}, {3, 0, 0xbffaf809298b36cfull},
         {0, 1, 0x6fb6eee476451945ull}, {1, 0, 0x3b4a2fabcfbe20a3ull},
         {2, 1, 0x29e0af7e11645bfdull}, {3, 0, 0x9ca764e29e9ae0edull},
         {0, 1, 0x791b62a23f4d05f1ull}, {1, 0, 0x163dd17f407ae191ull},
         {2, 1, 0xe433b18fa8ad6903ull}, {3, 0, 0xeea48df65747b17dull}},
        {{0, 0, dealt, 1, shuffled},        {8, 1, dealt, 2, shuffled},
         {28, 2, dealt, 3, shuffled},       {31, 3, dealt, 4, shuffled},
         {32, 4, dealt, 5, shuffled},       {34, 5, dealt, 6, shuffled},
         {53, 6, dealt, 7, shuffled},       {55, 7, dealt, 8, shuffled},
         {61, 7, bid, 8, shuffled},         {63, 8, dealt, 9, shuffled},
         {71, 8, bid, 9, shuffled},         {73, 9, dealt, 10, shuffled},
         {78, 10, shuffled, 11, shuffled},  {85, 10, dealt, 11, shuffled},
         {88, 11, dealt, 12, shuffled},     {100, 11, bid, 12, shuffled},
         {101, 12, dealt, 13, shuffled},    {120, 12, bid, 13, shuffled},
         {131, 13, dealt, 14, shuffled},    {136, 14, dealt, 15, shuffled},
         {144, 15, dealt, 16, shuffled},    {153, 15, bid, 16, shuffled},
         {162, 16, dealt, 17, shuffled},    {179, 16, bid, 17, shuffled},
         {180, 17, dealt, 18, shuffled},    {194, 17, bid, 18, shuffled},
         {221, 18, dealt, 19, shuffled},    {226, 18, bid, 19, shuffled},
         {230, 19, dealt, 20, shuffled},    {237, 19, bid, 20, shuffled},
         {264, 20, dealt, 21, shuffled},    {274, 21, shuffled, 22, shuffled},
         {300, 21, dealt, 22, shuffled},    {315, 21, bid, 22, shuffled},
         {318, 22, dealt, 23, shuffled},    {330, 22, bid, 23, shuffled},
         {338, 23, dealt, 24, shuffled},    {339, 24, dealt, 25, shuffled},
         {347, 24, bid, 25, shuffled},      {384, 25, dealt, 26, shuffled},
         {387, 26, dealt, 27, shuffled},    {391, 27, dealt, 28, shuffled},
         {412, 27, bid, 28, shuffled},      {419, 28, dealt, 29, shuffled},
         {420, 29, dealt, 30, shuffled},    {431, 29, bid, 30, shuffled},
         {461, 30, dealt, 31, shuffled},    {477, 30, bid, 31, shuffled},
         {503, 31, dealt, 32, shuffled},    {505, 32, dealt, 33, shuffled},
         {510, 33, dealt, 34, shuffled},    {517, 34, shuffled, 35, shuffled},
         {548, 34, dealt, 35, shuffled},    {556, 35, shuffled, 36, shuffled},
         {580, 35, dealt, 36, shuffled},    {586, 35, bid, 36, shuffled},
         {588, 36, dealt, 37, shuffled},    {595, 36, bid, 37, shuffled},
         {611, 37, dealt, 38, shuffled},    {626, 37, bid, 38, shuffled},
         {635, 38, dealt, 39, shuffled},    {641, 39, dealt, 40, shuffled},
         {646, 40, shuffled, 41, shuffled}, {650, 40, dealt, 41, shuffled},
         {657, 40, bid, 41, shuffled},      {676, 41, dealt, 42, shuffled},
         {681, 42, dealt, 43, shuffled},    {690, 42, bid, 43, shuffled},
         {705, 43, dealt, 44, shuffled},    {710, 44, dealt, 45, shuffled},
         {717, 44, bid, 45, shuffled},      {735, 45, dealt, 46, shuffled},
         {738, 46, dealt, 47, shuffled},    {748, 47, dealt, 48, shuffled},
         {756, 47, bid, 48, shuffled},      {767, 48, dealt, 49, shuffled},
         {774, 48, bid, 49, shuffled},      {777, 49, dealt, 50, shuffled},
         {781, 50, shuffled, 51, shuffled}, {797, 50, dealt, 51, shuffled}},
        {{1, 0, {false, false}, "P P P 3H P", 0, 0x55a1865a3ca4c0fbull},
         {2, 1, {false, false}, "P P P 1S P 2D 2H P P 2S", 0, 0xa300b6a54f15de35ull},
         {3, 2, {false, false}, "P", 0, 0x633c86b11c300377ull},
         {4, 3, {false, false}, "", 0, 0xc850e003e22dc08dull},
         {5, 0, {false, false}, "", 0, 0xe2f4f55d9833084full},
         {6, 1, {false, false}, "P P 5H P P 6S 7S P P", 0, 0xfe94efd6500eb401ull},
         {7, 2, {false, false}, "P", 0, 0xae81b88606f24977ull},
         {8, 3, {false, false}, "4D 6S P P P", 0, 0x30bb09514859827dull},
         {9, 0, {false, false}, "1D 4D P P P", 0, 0x5746e4e05744ec3full},
         {10, 1, {false, false}, "P P P P", 0, 0x696bd974582ec79bull},
         {11, 2, {false, false}, "P", 0, 0xe0c9886bad4a71a5ull},
         {12, 3, {false, false}, "P 7D P P P", 0, 0x6ada665594816263ull},
         {13, 0, {false, false}, "P P P 1C P P 3S 6H 6N P P P", 3, 0x68aba7c07f6a97b5ull},
         {14, 1, {false, false}, "P P", 0, 0x37aa9701c524c629ull},
         {15, 2, {false, false}, "6S P P", 0, 0x9648ab1f5cd8a027ull},
         {16, 3, {false, false}, "4S 7N P P P", 2, 0x1ebe4c7efa836fd3ull},
         {17, 0, {false, false}, "P P P 3H P P P", 0, 0xead275421afce9adull},
         {18, 1, {false, false}, "P P 3N P 4C P 5D 5S P P P", 7, 0xd5c36e0f206f72c5ull},
         {19, 2, {false, false}, "4H P P P", 0, 0x52c8f851ff8ffdbdull},
         {20, 3, {false, false}, "4N 5C P P P", 6, 0x04ed853960a6db4full},
         {21, 0, {false, false}, "P P P P", 0, 0x154ed22e571b5af7ull},
         {22, 1, {false, false}, "P 7H P P P", 0, 0xfb17732dcb2c1949ull},
         {23, 2, {false, false}, "P P P 6C P P P", 3, 0x7e1c7041e3fec81eull},
         {24, 3, {false, false}, "", 0, 0x8a1bbb1ca68b0b8bull},
         {25, 0, {false, false}, "P 7H P P P", 7, 0x6195b64d309a2738ull},
         {26, 1, {false, false}, "P", 0, 0xc44d3c8f90947481ull},
         {27, 2, {false, false}, "", 0, 0x0771e926b4231d0dull},
         {28, 3, {false, false}, "P 1C P P 1N P P 4D X 4H P P P", 3, 0x8f34d38124c56a3dull},
         {29, 0, {false, false}, "", 0, 0x0e647376dd11a873ull},
         {30, 1, {false, false}, "P 6H P P P", 9, 0x60c16d8b962325d9ull},
         {31, 2, {false, false}, "6D P 6S 7N P P P", 10, 0xc63636db072f02b9ull},
         {32, 3, {false, false}, "", 0, 0x39fe42d3f8e89ca5ull},
         {33, 0, {false, false}, "P P P", 0, 0x59005471967994a1ull},
         {34, 1, {false, false}, "P P P P", 0, 0x11c91c5b29d18637ull},
         {35, 2, {false, false}, "P P P P", 0, 0x2090a791e87a60e3ull},
         {36, 3, {false, false}, "P 4C P P P", 1, 0x7155bd7c33d00de0ull},
         {37, 0, {false, false}, "3H P P P", 7, 0x6e679a33fb0ebe22ull},
         {38, 1, {false, false}, "P P P 1D P P P", 0, 0x62d27bec3269b207ull},
         {39, 2, {false, false}, "P P P 5D", 0, 0xdabd5de337b1403bull},
         {40, 3, {false, false}, "P P P P", 0, 0xb42a65af86d7371bull},
         {41, 0, {false, false}, "P 6S P P P", 3, 0x00d8b7e3ac0c7685ull},
         {42, 1, {false, false}, "P P", 0, 0x43d50c4f31744047ull},
         {43, 2, {false, false}, "P 4D 6N P P P", 3, 0xaf01dd991d1fefb8ull},
         {44, 3, {false, false}, "7N P P", 0, 0xbffaf809298b36cfull},
         {45, 0, {false, false}, "1N 7S P P P", 3, 0x546665b2753f9eccull},
         {46, 1, {false, false}, "2N 4C", 0, 0x3b4a2fabcfbe20a3ull},
         {47, 2, {false, false}, "P 2H P P", 0, 0x29e0af7e11645bfdull},
         {48, 3, {false, false}, "P 3C P 7H P P P", 2, 0xa73f40247df1d881ull},
         {49, 0, {false, false}, "4D 7H P P P", 2, 0x350013b77b3a5767ull},
         {50, 1, {false, false}, "P P P P", 0, 0x163dd17f407ae191ull},
         {51, 2, {false, false}, "3H P", 0, 0xe433b18fa8ad6903ull}},
        {{1, false, {}, {}, {}},    {0, false, {}, {}, {}}, {0, false, {}, {}, {}},
         {0, false, {}, {}, {}},    {0, false, {}, {}, {}}, {1, false, {}, {}, {}},
         {0, false, {}, {}, {}},    {0, false, {}, {}, {}}, {1, false, {}, {}, {}},
         {0, false, {}, {}, {}},    {0, false, {}, {}, {}}, {0, false, {}, {}, {}},
         {0, false, {}, {}, {}},    {0, false, {}, {}, {}}, {0, false, {}, {}, {}},
         {0, false, {}, {}, {}},    {1, false, {}, {}, {}}, {0, false, {}, {}, {}},
         {0, false, {}, {}, {}},    {0, false, {}, {}, {}}, {0, false, {}, {}, {}},
         {0, false, {}, {}, {}},    {1, false, {}, {}, {}}, {0, false, {}, {}, {}},
         {1, false, {}, {}, {}},    {0, false, {}, {}, {}}, {0, false, {}, {}, {}},
         {0, false, {}, {}, {}},    {0, false, {}, {}, {}}, {0, false, {}, {}, {}},
         {1, false, {}, {}, {}},    {0, false, {}, {}, {}}, {0, false, {}, {}, {}},
         {0, false, {}, {}, {}},    {0, false, {}, {}, {}}, {0, false, {}, {}, {}},
         {0, false, {}, {}, {}},    {0, false, {}, {}, {}}, {1, false, {}, {}, {}},
         {0, false, {}, {}, {}},    {1, false, {}, {}, {}}, {0, false, {}, {}, {}},
         {0, false, {}, {}, {}},    {1, false, {}, {}, {}}, {1, false, {}, {}, {}},
         {0, false, {}, {}, {}},    {1, false, {}, {}, {}}, {0, false, {}, {}, {}},
         {1, false, {100}, {}, {}}, {0, false, {}, {}, {}}},
        {},
        52};
    return run;
}

// Seed 13, for GameAgainstTable.
inline const RecordedRun& Run13()
{
    // The run with the most clicks: 150 of 1000 draws click the current pack, and the 230 left
    // over by the weights click the waiting one. The flags begin 80a88, so steps 3, 9, 11, 15 and
    // 19 were taken; these are the five calls "1N 3H P P P", and the current pack is in the state
    // bid from 20 steps on. No deal is played to the end, the longest reaching 14 cards, so among
    // the runs with flags the full deals come from Run11.
    static const RecordedRun run{
        13,
        600,
        300,
        300,
        20,
        150,
        "80a88d20217c88099965920b1d02007031c241284c91109d04654a8ecc9d184eb108b086170a1a80"
        "904d190915100012982099837494110db84029d1a8012a400c000b0a25b0341810c434",
        {{0, 0, 0xbf90b0662e7e8357ull}, {1, 1, 0xef94195518dce33full},
         {2, 1, 0x55950ab4a957a90bull}, {3, 0, 0x135e758dd89b9e8dull},
         {0, 1, 0xfdf2903fcc1e0afbull}, {1, 0, 0xb432e5f2a6b548c7ull},
         {2, 1, 0xe6226b81570d4511ull}, {3, 0, 0x9e6d4992abf474e3ull},
         {0, 1, 0x74e37e4728567951ull}, {1, 0, 0xce645c8c22fb4339ull},
         {2, 1, 0xeb9b5290e9844505ull}, {3, 0, 0xb5ad097d72f9430dull},
         {0, 1, 0x893d5bda4ac391bfull}, {1, 0, 0xdef338d859826e3bull},
         {2, 1, 0x5d24b8a7ce0db333ull}, {3, 0, 0x517ead94a8a33357ull},
         {0, 1, 0xf6e82935d667a135ull}, {1, 0, 0xf093d544f0522939ull},
         {2, 1, 0x1ad3278a2b2f15c5ull}, {3, 0, 0x81675180bd563e59ull}},
        {{0, 0, dealt, 1, shuffled},      {20, 0, bid, 1, shuffled},
         {64, 1, dealt, 2, shuffled},     {84, 2, dealt, 3, shuffled},
         {101, 2, bid, 3, shuffled},      {149, 3, dealt, 4, shuffled},
         {167, 4, shuffled, 5, shuffled}, {168, 4, dealt, 5, shuffled},
         {202, 5, dealt, 6, shuffled},    {220, 6, dealt, 7, shuffled},
         {232, 6, bid, 7, shuffled},      {233, 7, dealt, 8, shuffled},
         {240, 8, dealt, 9, shuffled},    {272, 8, bid, 9, shuffled},
         {289, 9, dealt, 10, shuffled},   {302, 10, shuffled, 11, shuffled},
         {304, 10, dealt, 11, shuffled},  {316, 11, shuffled, 12, shuffled},
         {321, 11, dealt, 12, shuffled},  {331, 12, dealt, 13, shuffled},
         {359, 12, bid, 13, shuffled},    {388, 13, dealt, 14, shuffled},
         {412, 13, bid, 14, shuffled},    {419, 14, dealt, 15, shuffled},
         {447, 15, dealt, 16, shuffled},  {459, 15, bid, 16, shuffled},
         {475, 16, dealt, 17, shuffled},  {484, 16, bid, 17, shuffled},
         {519, 17, dealt, 18, shuffled},  {551, 17, bid, 18, shuffled},
         {593, 18, dealt, 19, shuffled}},
        {{1, 0, {false, false}, "1N 3H P P P", 14, 0xe96b0600810baad1ull},
         {2, 1, {false, false}, "P P P 3D P P 6N P 7H", 0, 0xef94195518dce33full},
         {3, 2, {false, false}, "1N P 4C P P P", 13, 0x3cc57f24760e8c32ull},
         {4, 3, {false, false}, "P P P P", 0, 0x135e758dd89b9e8dull},
         {5, 0, {false, false}, "1S P P 3S P P 7N P P X", 0, 0xfdf2903fcc1e0afbull},
         {6, 1, {false, false}, "P P 3S P 4N P", 0, 0xb432e5f2a6b548c7ull},
         {7, 2, {false, false}, "P 2C P 7D P P P", 0, 0xe6226b81570d4511ull},
         {8, 3, {false, false}, "P P 5C", 0, 0x9e6d4992abf474e3ull},
         {9, 0, {false, false}, "P P P 7D P P 7N X P P P", 6, 0xb0fda8c24623bf51ull},
         {10, 1, {false, false}, "P P P P", 0, 0xce645c8c22fb4339ull},
         {11, 2, {false, false}, "P P P P", 0, 0xeb9b5290e9844505ull},
         {12, 3, {false, false}, "P", 0, 0xb5ad097d72f9430dull},
         {13, 0, {false, false}, "7S P P 7N X P P XX P P P", 4, 0x2852d7ba8c4bc197ull},
         {14, 1, {false, false}, "1C P P 4N P P P", 4, 0x6fdd066f376edaebull},
         {15, 2, {false, false}, "P 2D 2S P 4H P P", 0, 0x5d24b8a7ce0db333ull},
         {16, 3, {false, false}, "P 1S 7S P P P", 4, 0xa6acacfeaa5f094bull},
         {17, 0, {false, false}, "5D P P P", 6, 0xab2972c12dcd0bb3ull},
         {18, 1, {false, false}, "P P P 4N 6D 7D P P P", 12, 0xf4f1227c7ac5a9d5ull},
         {19, 2, {false, false}, "P P", 0, 0x1ad3278a2b2f15c5ull}},
        {{1, false, {}, {}, {}},
         {1, false, {}, {}, {}},
         {0, false, {}, {}, {}},
         {0, false, {}, {}, {}},
         {0, false, {}, {}, {}},
         {1, false, {}, {}, {}},
         {1, false, {}, {}, {}},
         {1, false, {}, {}, {}},
         {0, false, {}, {}, {}},
         {0, false, {}, {}, {}},
         {0, false, {}, {}, {}},
         {0, false, {}, {}, {}},
         {1, false, {}, {}, {}},
         {0, false, {}, {}, {}},
         {0, false, {}, {}, {}},
         {1, false, {}, {}, {}},
         {0, false, {}, {}, {}},
         {0, false, {}, {}, {}}},
        {},
        20};
    return run;
}

// Seed 3, for DealRecordAtTable: the readings.
inline const RecordedRun& Run3()
{
    // Records rows and readings, one digest for each of 14 boards. The line counts add up to 675,
    // within the 700 steps of the script; the rest leaves room for the steps after which no deal
    // was in progress. All 14 boards have a row, so none was open at the end, and the 16 packs
    // made are two more than the boards listed.
    static const RecordedRun run{3,
                                 700,
                                 250,
                                 600,
                                 10,
                                 60,
                                 "",
                                 {},
                                 {},
                                 {},
                                 {{0, false, {}, {}, {}},
                                  {0, false, {}, {}, {}},
                                  {1, false, {}, {}, {}},
                                  {0, false, {}, {}, {}},
                                  {0, false, {}, {}, {}},
                                  {0, false, {}, {}, {}},
                                  {1, false, {}, {}, {}},
                                  {0, false, {}, {}, {550}},
                                  {0, false, {}, {}, {}},
                                  {0, false, {}, {}, {}},
                                  {0, false, {}, {}, {}},
                                  {1, false, {}, {}, {}},
                                  {0, false, {}, {}, {450}},
                                  {0, false, {}, {}, {}}},
                                 {{1, 120, 0xc4d32b9aa4105567ull},
                                  {2, 71, 0xf7e6e7cdc627ac50ull},
                                  {3, 54, 0x6fe0c231e4190d22ull},
                                  {4, 16, 0xe17905420691f1b8ull},
                                  {5, 11, 0x9581595492154b53ull},
                                  {6, 34, 0xe2c1fe1a82e65c11ull},
                                  {7, 22, 0x787f803e31c23c61ull},
                                  {8, 171, 0xd0548408ae3e2bbaull},
                                  {9, 5, 0x2a7d7da4719b4b90ull},
                                  {10, 13, 0x05b70352a54d2591ull},
                                  {11, 14, 0x4103d2bc5ec3f4c2ull},
                                  {12, 8, 0xcc8fe8dee8e3f19bull},
                                  {13, 128, 0x9e465c225c99c71eull},
                                  {14, 8, 0x2c7a89f8b5eca9e0ull}},
                                 16};
    return run;
}

// Seed 41, for DealRecordAtTable: the readings.
inline const RecordedRun& Run41()
{
    // The same weights and length as Run3 under another seed, but this script stops in the middle
    // of a deal: there are readings for 12 boards and only 11 rows. Board 12 therefore has 45
    // lines and no score. Its 13 packs are one more than the boards, the spare one being the pack
    // that waits.
    static const RecordedRun run{41,
                                 700,
                                 250,
                                 600,
                                 10,
                                 60,
                                 "",
                                 {},
                                 {},
                                 {},
                                 {{0, false, {}, {}, {}},
                                  {0, false, {}, {}, {}},
                                  {1, false, {}, {}, {}},
                                  {0, false, {}, {}, {}},
                                  {0, false, {}, {}, {}},
                                  {1, false, {}, {}, {450}},
                                  {0, false, {}, {}, {}},
                                  {0, false, {}, {}, {}},
                                  {1, false, {}, {}, {350}},
                                  {0, false, {}, {}, {400}},
                                  {0, false, {}, {}, {350}}},
                                 {{1, 21, 0xcd3b50687c38a2b4ull},
                                  {2, 16, 0xe87289a58af7f091ull},
                                  {3, 27, 0x4ca15bb089bf6eacull},
                                  {4, 25, 0x4051db9bdd6999eaull},
                                  {5, 23, 0x286c1c69c5223b7full},
                                  {6, 116, 0x749e944216fc7fd2ull},
                                  {7, 17, 0x407ea9a5d38dc419ull},
                                  {8, 23, 0x3ee50a8622c5c296ull},
                                  {9, 121, 0x0b529df797f163a0ull},
                                  {10, 110, 0x7f4a538136bc19dbull},
                                  {11, 133, 0xa3023685d30b34d3ull},
                                  {12, 45, 0xab8dca401159cd95ull}},
                                 13};
    return run;
}

// Seed 5, for DealRecordAtTable: the score rows.
inline const RecordedRun& Run5()
{
    // Rows are matched to deals by position, row n to board n. Boards 1, 16, 22 and 26 stop after
    // 18, 48, 7 and 42 cards and their rows hold no points; board 27 stands at 39 cards when the
    // script ends and has no row. Row 17, for 2N played to the end, is the one with entries in two
    // of its lists, 30 and 70. The single amount of 800 in row 6 belongs to a 7N that was doubled.
    static const RecordedRun run{
        5,
        3000,
        150,
        800,
        4,
        30,
        "",
        {},
        {},
        {{1, 0, {false, false}, "P 2D P P P", 18, 0x722c01eedb096d0aull},
         {2, 1, {false, false}, "P P P P", 0, 0x570d471e48ad00f1ull},
         {3, 2, {false, false}, "P P P P", 0, 0x5cc944cf1f0211e7ull},
         {4, 3, {false, false}, "P P P P", 0, 0x8f92263a86aebdcfull},
         {5, 0, {false, false}, "6C 7D P P P", 52, 0x04e7679b2b2806ebull},
         {6, 1, {false, false}, "P P P 6D 7N X P P P", 52, 0xe9a46148fad5f421ull},
         {7, 2, {false, false}, "P P P P", 0, 0xc3c034f221769b17ull},
         {8, 3, {false, false}, "1H P P P", 52, 0x689afe45ced09539ull},
         {9, 0, {false, false}, "7H P P 7S P P", 0, 0x13d50ad5ef13aadfull},
         {10, 1, {false, false}, "P P P P", 0, 0x2ccd2cf7a9458d63ull},
         {11, 2, {false, false}, "P P P 2S P P 6S 7N P P P", 52, 0x67234c4f2f36ffe7ull},
         {12, 3, {false, false}, "P 2H P P P", 52, 0xe3d0adff7e8fed09ull},
         {13, 0, {false, false}, "P 3N P 5S P P P", 52, 0x41cfec6ff9c46c7full},
         {14,
          1,
          {false, false},
          "P P P 4S P 5S 6H 6N P P 7C X P P 7D P 7N P P P",
          52,
          0xb450146390b99e43ull},
         {15, 2, {false, false}, "P P P P", 0, 0x8d0425b05c6f4041ull},
         {16, 3, {false, false}, "P 3N P 7D 7N P P P", 48, 0xdd8c40b30249226full},
         {17, 0, {false, false}, "P P P 2N P P P", 52, 0x7c7ee841e5fb4ed7ull},
         {18, 1, {false, false}, "P P P 2D 5C P P P", 52, 0x7b189f20514703d1ull},
         {19, 2, {false, false}, "P P P P", 0, 0x6f5d4eea712959c1ull},
         {20, 3, {false, false}, "P P", 0, 0x9ae55a2298e49a8bull},
         {21, 0, {false, false}, "P 3C P 7C P P P", 52, 0x8f30120be7092601ull},
         {22, 1, {false, false}, "1S P 4S P P 5N P 6S P P P", 7, 0x99c254d24aa68f5eull},
         {23, 2, {false, false}, "P 4S P 7N P P P", 52, 0xd2560d037c7863d7ull},
         {24, 3, {false, false}, "P P P P", 0, 0x365decd595406419ull},
         {25, 0, {false, false}, "6H P P P", 52, 0x56ccd2cffaa69667ull},
         {26, 1, {false, false}, "7S P P P", 42, 0xdcd212e7c80a0bf4ull},
         {27, 2, {false, false}, "P P 2D 7S P P P", 39, 0x030d57151100774aull}},
        {{1, false, {}, {}, {}},    {0, false, {}, {}, {}},     {0, false, {}, {}, {}},
         {0, false, {}, {}, {}},    {1, false, {}, {}, {400}},  {1, false, {}, {}, {800}},
         {0, false, {}, {}, {}},    {1, false, {}, {}, {50}},   {1, false, {}, {}, {}},
         {0, false, {}, {}, {}},    {1, false, {}, {}, {300}},  {0, false, {}, {}, {100}},
         {1, false, {}, {}, {200}}, {1, false, {}, {}, {400}},  {0, false, {}, {}, {}},
         {1, false, {}, {}, {}},    {1, false, {30}, {70}, {}}, {1, false, {}, {}, {100}},
         {0, false, {}, {}, {}},    {0, false, {}, {}, {}},     {1, false, {}, {}, {250}},
         {0, false, {}, {}, {}},    {1, false, {}, {}, {350}},  {0, false, {}, {}, {}},
         {0, false, {}, {}, {300}}, {1, false, {}, {}, {}}},
        {},
        28};
    return run;
}

// Seed 6, for DealRecordAtTable: the score rows.
inline const RecordedRun& Run6()
{
    // Board 15 is the narrow case: it stops at 51 cards, one short of a full deal, and its row
    // holds no points. The doubled contracts of boards 4 and 18 give the largest amounts, 2600 and
    // 2300. On board 7 the double is made over 7S and a later 7N cancels it, so the row of 300 is
    // for an undoubled contract. Board 23 is in play with 8 cards at the end and has no row.
    static const RecordedRun run{
        6,
        3000,
        150,
        800,
        4,
        30,
        "",
        {},
        {},
        {{1, 0, {false, false}, "1N P 4C P P P", 52, 0x754035c95bf82f77ull},
         {2, 1, {false, false}, "6C P P P", 19, 0xd41fc0918cec7571ull},
         {3, 2, {false, false}, "P P 5S P P P", 52, 0xff12fb63946dc503ull},
         {4, 3, {false, false}, "4H 7N P P X P P P", 52, 0x0326a91c48018003ull},
         {5, 0, {false, false}, "P", 0, 0xa708e2ffd14cdea1ull},
         {6, 1, {false, false}, "P P 7S P P P", 52, 0x0b5fad33c0b91e75ull},
         {7, 2, {false, false}, "4N P P 7S P P X P P 7N P P P", 52, 0x7e7ae322d4bfab35ull},
         {8, 3, {false, false}, "1S 3N P P P", 52, 0xcbe6dfb2b89db925ull},
         {9, 0, {false, false}, "4N 6S P P P", 52, 0x1318b7abf1b447efull},
         {10, 1, {false, false}, "P P P 6H 6N P P X P P P", 52, 0xbe341082e38882e1ull},
         {11, 2, {false, false}, "P P P P", 0, 0x30d6e8c2544033f9ull},
         {12, 3, {false, false}, "P 5C 5N P P", 0, 0x335bb9a7fd52b1adull},
         {13, 0, {false, false}, "P P 5N P P P", 52, 0xe27092f040433bd7ull},
         {14, 1, {false, false}, "6N P", 0, 0x3549c4ad24622211ull},
         {15, 2, {false, false}, "P P 5H P P P", 51, 0x8d6d8a6a5782ef5full},
         {16, 3, {false, false}, "5N P 6S", 0, 0x0fedc45aaaec313full},
         {17, 0, {false, false}, "2N 4C P P P", 52, 0xc9332226a91ddc1bull},
         {18, 1, {false, false}, "P 2D P 7D P P X P P P", 52, 0xd8b981f17120c347ull},
         {19, 2, {false, false}, "2S P P P", 52, 0x132df7dff567c829ull},
         {20, 3, {false, false}, "P P P P", 0, 0x6dd2ac0aff35072bull},
         {21, 0, {false, false}, "P P 5D P 5H P P 6H P P 7N P P P", 52, 0xd1572ad75b3fc6ebull},
         {22, 1, {false, false}, "P 4S 6C 7C P P 7H P 7S P P P", 52, 0x6343679dc7f2a2e9ull},
         {23, 2, {false, false}, "4D 6D P P P", 8, 0x1fbbbeeb2049d701ull}},
        {{0, false, {}, {}, {250}},  {1, false, {}, {}, {}},    {0, false, {}, {}, {300}},
         {0, false, {}, {}, {2600}}, {0, false, {}, {}, {}},    {1, false, {}, {}, {400}},
         {1, false, {}, {}, {300}},  {0, false, {}, {}, {200}}, {1, false, {}, {}, {300}},
         {1, false, {}, {}, {500}},  {0, false, {}, {}, {}},    {1, false, {}, {}, {}},
         {0, false, {}, {}, {150}},  {1, false, {}, {}, {}},    {0, false, {}, {}, {}},
         {1, false, {}, {}, {}},     {1, false, {}, {}, {100}}, {0, false, {}, {}, {2300}},
         {0, false, {}, {60}, {}},   {0, false, {}, {}, {}},    {0, false, {}, {}, {400}},
         {1, false, {}, {}, {400}}},
        {},
        24};
    return run;
}

// Seed 7, for DealRecordAtTable: the score rows.
inline const RecordedRun& Run7()
{
    // Boards 6 and 25 are broken off after 19 and 20 cards and have rows without points, while
    // board 27 is still open at 24 cards and has none, so 27 deals go with 26 rows and 28 packs.
    // Two boards show both fates of a double: on board 11 it stands over 7S and the row holds 800,
    // on board 26 it is made over 5N and ends with the next bid, 6H, so that the final 7S is
    // undoubled and gives 450.
    static const RecordedRun run{
        7,
        3000,
        150,
        800,
        4,
        30,
        "",
        {},
        {},
        {{1, 0, {false, false}, "P P P 2D P P P", 52, 0xd86ad8890b323d0full},
         {2, 1, {false, false}, "2S P 5H P P 5S 6C 6N P P P", 52, 0xc8b3e23b6dffe22full},
         {3, 2, {false, false}, "P P P P", 0, 0x5e75e9a5e2b927f3ull},
         {4, 3, {false, false}, "P P", 0, 0xc3ffb5e52128cdb7ull},
         {5, 0, {false, false}, "3N P P P", 52, 0x56b2016bd35a21dbull},
         {6, 1, {false, false}, "4H 6N P P P", 19, 0x2380aa822c32fe62ull},
         {7, 2, {false, false}, "3C P P P", 52, 0xcec8b337fc2a6749ull},
         {8, 3, {false, false}, "P P", 0, 0x81bf46010ab6e4bfull},
         {9, 0, {false, false}, "P 7H P P 7S 7N P P P", 52, 0x63bb964f64a844cbull},
         {10, 1, {false, false}, "5S P 7C P P 7H P P P", 52, 0xb456940f4e51e3dfull},
         {11, 2, {false, false}, "5S P P 6H 7S P P X P P P", 52, 0xbaf23bc10d7080a3ull},
         {12, 3, {false, false}, "P P P P", 0, 0xb408f847cecadc85ull},
         {13, 0, {false, false}, "P 7S P", 0, 0x4b7182c6040a833dull},
         {14, 1, {false, false}, "P P", 0, 0x90490de7540d0e05ull},
         {15, 2, {false, false}, "P P P 3D 6N 7S 7N P P P", 52, 0x8ba65c66acceea05ull},
         {16, 3, {false, false}, "P P P P", 0, 0xa82ba0dcbd68614full},
         {17, 0, {false, false}, "4N P P P", 52, 0x2cb7559eba0e5091ull},
         {18, 1, {false, false}, "P P P P", 0, 0xa860ef158b02077dull},
         {19, 2, {false, false}, "P P 1D P 6H P 7N P P P", 52, 0xbe3e6804c8eb8725ull},
         {20, 3, {false, false}, "P P 2D", 0, 0x2327c8eafa7f2ee7ull},
         {21, 0, {false, false}, "P P P 4H P P 7S P P P", 52, 0xa6c57d4f65acda73ull},
         {22, 1, {false, false}, "P P 4D P P P", 52, 0x296fb5fedbf12993ull},
         {23, 2, {false, false}, "P P P P", 0, 0xab4391ddf2acd057ull},
         {24, 3, {false, false}, "P 6N P 7N P P P", 52, 0xa0f3c91b7f093d27ull},
         {25, 0, {false, false}, "7N P P P", 20, 0x2f6658bbb3837c29ull},
         {26, 1, {false, false}, "4N 5N P P X 6H P 7S P P P", 52, 0x89ee18529903ceb5ull},
         {27, 2, {false, false}, "P P P 3D 5S P P P", 24, 0x954c0dc3689865ddull}},
        {{1, false, {}, {}, {50}},  {0, false, {}, {}, {250}}, {0, false, {}, {}, {}},
         {0, false, {}, {}, {}},    {0, false, {}, {}, {150}}, {0, false, {}, {}, {}},
         {0, false, {}, {}, {200}}, {0, false, {}, {}, {}},    {1, false, {}, {}, {400}},
         {0, false, {}, {}, {250}}, {0, false, {}, {}, {800}}, {0, false, {}, {}, {}},
         {1, false, {}, {}, {}},    {0, false, {}, {}, {}},    {0, false, {}, {}, {500}},
         {0, false, {}, {}, {}},    {0, false, {}, {}, {150}}, {0, false, {}, {}, {}},
         {0, false, {}, {}, {400}}, {1, false, {}, {}, {}},    {0, false, {}, {}, {250}},
         {1, false, {}, {}, {200}}, {0, false, {}, {}, {}},    {0, false, {}, {}, {250}},
         {0, false, {}, {}, {}},    {0, false, {}, {}, {450}}},
        {},
        28};
    return run;
}

} // namespace trace
