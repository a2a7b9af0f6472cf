// Bridge in PBN's notation, apart from the evening: a Deal tag given from
// any seat, bad deals, auctions and plays read against the rules with the
// line of each fault, and the small notations written and read back.

#include "files/PbnNotation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

using pbn::Fault;
using pbn::TagAt;

// Suits in the order MakeCardId and CallCode number them, clubs lowest. NT is a strain of calls
// and no suit of a card.
constexpr int C = 0, D = 1, H = 2, S = 3, NT = 4;

// A tag as the reader of a file would hand it over. The lines of its section are numbered on from
// the tag's own: with the default 10, the first is 11 and the second 12, which is where the line
// numbers expected in the auction and play cases come from.
TagAt TagOf(const std::string& name, const std::string& value,
            const std::vector<std::string>& lines = {}, std::size_t line = 10)
{
    TagAt at;
    at.tag = {name, value, lines};
    at.line = line;
    for (std::size_t k = 0; k < lines.size(); ++k)
        at.lineNumbers.push_back(line + 1 + k);
    return at;
}

// What `read` throws, or a fault with line 0 and the what "accepted".
template <typename Read> Fault FaultOf(Read read)
{
    // Only a Fault is caught. An exception of another type passes through and fails the test, so
    // it cannot be taken for a fault that was found.
    try {
        read();
    } catch (const Fault& fault) {
        return fault;
    }
    return {0, "accepted"};
}

// A deal with its hands filled in and the other fields at their defaults. The same seed gives the
// same deal within one standard library, but std::shuffle may order the pack differently in
// another, so tests should not depend on particular cards.
DealRecord ShuffledDeal(unsigned seed)
{
    PackOrder order{};
    // The pack starts with each card once and shuffling only moves them, so the hands cannot share
    // or lack a card.
    std::iota(order.begin(), order.end(), CardId{0});
    std::mt19937 random(seed);
    std::shuffle(order.begin(), order.end(), random);
    DealRecord deal;
    deal.hands = HandsDealtFrom(order);
    return deal;
}

// The Deal tag's four hands, rotated to begin with `first`.
std::string DealFrom(const std::string& fromNorth, int first)
{
    // Drops the first two characters, the "N:", without looking at them, so the text must begin
    // with North.
    std::vector<std::string> hands = pbn::Words(fromNorth.substr(2));
    // With first = 1 the hands N E S W become E S W N, and the letter written before them is
    // "NESW"[1], E. With 0 the text comes out as it went in.
    std::rotate(hands.begin(), hands.begin() + first, hands.end());
    std::string text(1, "NESW"[first]);
    text += ':';
    for (std::size_t k = 0; k < hands.size(); ++k)
        text += (k > 0 ? " " : "") + hands[k];
    return text;
}

TEST(PbnNotation, ADealFromAnySeatGivesEachSeatItsHand)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        const DealRecord deal = ShuffledDeal(seed);
        const std::string fromNorth = pbn::DealText(deal);
        // DealFrom cuts these two characters off unseen, so the test stops here if they are
        // something else.
        ASSERT_EQ(fromNorth.substr(0, 2), "N:");
        for (int first = 0; first < 4; ++first) {
            SCOPED_TRACE(DealFrom(fromNorth, first));
            const pbn::HandSets sets =
                pbn::HandsOfDealTag(TagOf("Deal", DealFrom(fromNorth, first)));
            for (unsigned seat = 0; seat < 4; ++seat) {
                // One flag for each card, set from the dealt hand and not from the text. The same
                // four sets are expected for each first seat, as the rotation changes the text and
                // not the deal.
                pbn::HandSets::value_type expected{};
                for (CardId card : deal.hands[seat])
                    expected[card] = true;
                EXPECT_EQ(sets[seat], expected) << "seat " << seat;
            }
        }
    }
    // Ranks from the ace down, spades first, and a void as an empty suit.
    DealRecord stacked;
    // Seat 0 gets suit 3, spades, and seat 3 gets suit 0, clubs, so each hand is one full suit and
    // three voids. The cards go in from the two up, while the text runs from the ace down, so the
    // writer must do the ordering. North's hand is its spades and then three dots.
    for (int seat = 0; seat < 4; ++seat)
        for (int value = 0; value < 13; ++value)
            stacked.hands[static_cast<unsigned>(seat)][static_cast<unsigned>(value)] =
                MakeCardId(value, 3 - seat);
    EXPECT_EQ(pbn::DealText(stacked), "N:AKQJT98765432... .AKQJT98765432.. "
                                      "..AKQJT98765432. ...AKQJT98765432");
}

struct DealCase {
    const char* name;
    std::string value;
    // Looked for inside the message, which also quotes the value.
    const char* expected; // a part of the message
};

TEST(PbnNotation, BadDealsAreNamedBySeatFromTheirFirstHand)
{
    // Begins with East, so the hands are those of East, South, West and North in turn. A fault in
    // the last hand must therefore name North, where counting from North would give West.
    const std::string good =
        "E:AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765";
    // The cases below are this deal with one thing changed. Were it refused itself, they could
    // pass for the wrong reason.
    ASSERT_EQ(FaultOf([&] { pbn::HandsOfDealTag(TagOf("Deal", good)); }).what, "accepted");
    // "A hand of three suits" still has 13 cards, 7 + 3 + 3, so the number of suits is what fails.
    // In "a card in two hands" North's clubs 765 become 764; the count stays 13, but East already
    // holds the 4 among 432, hence C4.
    const DealCase cases[] = {
        {"no seat", good.substr(2), "does not begin with a seat and a colon"},
        {"not a seat", "X" + good.substr(1), "does not begin with a seat and a colon"},
        {"no colon", "E " + good.substr(2), "does not begin with a seat and a colon"},
        {"three hands", good.substr(0, good.rfind(' ')), "not four hands"},
        {"five hands", good + " -", "not four hands"},
        {"a hand of three suits",
         "E:AKQJT98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765",
         "the hand of East is not four suits"},
        {"12 cards in the first hand",
         "E:AKQ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765",
         "East holds 12 cards, not 13"},
        {"12 cards in the last hand",
         "E:AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.76",
         "North holds 12 cards, not 13"},
        {"a rank ten as 10",
         "E:AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.1098.765", "no rank \"1\""},
        {"a card in two hands",
         "E:AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.764",
         "the card C4 twice"},
    };
    for (const DealCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A line other than TagOf's default, which shows that the fault takes its line from the
        // tag.
        const Fault fault = FaultOf([&] { pbn::HandsOfDealTag(TagOf("Deal", c.value, {}, 42)); });
        EXPECT_EQ(fault.line, 42u);
        EXPECT_NE(fault.what.find(c.expected), std::string::npos) << fault.what;
        EXPECT_EQ(fault.what.rfind("Deal \"", 0), 0u) << fault.what;
    }
}

// Lower-case letters, as some programs write them, are read only when the
// reader asks for it; the hands are the same as in upper case.
TEST(PbnNotation, ADealInLowerCaseIsReadWhenAsked)
{
    // From East, so that the seat letter has a lower-case form to test too, and so that the seat
    // in a fault, 1, differs from the place of the hand, 0.
    const std::string upper = DealFrom(pbn::DealText(ShuffledDeal(4)), 1);
    std::string lower = upper;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(c)); });
    // Makes sure the text did change, or the checks with lower case refused would mean nothing.
    ASSERT_NE(lower, upper);
    const pbn::HandSets expected = pbn::HandsOfDealTag(TagOf("Deal", upper));
    pbn::HandSets sets;
    pbn::DealFault fault;
    // The second argument allows lower case. The result is compared with the hands read from the
    // upper-case text.
    ASSERT_TRUE(pbn::ReadDealHands(lower, true, &sets, &fault));
    EXPECT_EQ(sets, expected);
    // Without leave for lower case the "e" is met first, so the fault is the seat and not a rank.
    EXPECT_FALSE(pbn::ReadDealHands(lower, false, &sets, &fault));
    EXPECT_EQ(fault.kind, pbn::DealFault::NoSeat);
    // With the seat letter put right, reading gets as far as the ranks. The fault falls on East,
    // the first hand, as long as that hand holds a ten or higher, since the digits are the same in
    // both cases. Keep this in mind when changing the seed.
    EXPECT_FALSE(pbn::ReadDealHands("E" + lower.substr(1), false, &sets, &fault));
    EXPECT_EQ(fault.kind, pbn::DealFault::NoRank);
    EXPECT_EQ(fault.seat, 1);
    // HandsOfDealTag has no such choice and refuses lower case.
    EXPECT_NE(FaultOf([&] { pbn::HandsOfDealTag(TagOf("Deal", lower)); }).what, "accepted");
}

// What a fault tells beside its kind, for each reader to say it its own way.
TEST(PbnNotation, ADealFaultTellsItsSeatAndCount)
{
    // The count depends on the kind: suits found for NotFourSuits, cards for NotThirteen, hands
    // for NotFourHands. "-" counts as 1 suit, and four dots make 5. The text of the hand is given
    // for a wrong number of suits. With three hands there is no one seat to blame, so seat is -1.
    const struct {
        const char* value;
        pbn::DealFault::Kind kind;
        int seat;
        std::size_t count;
        const char* hand;
    } cases[] = {
        {"W:- - - -", pbn::DealFault::NotFourSuits, 3, 1, "-"},
        {"S:AKQJ.AKQ.AKQ.AKQ.2 - - -", pbn::DealFault::NotFourSuits, 2, 5, "AKQJ.AKQ.AKQ.AKQ.2"},
        {"N:AKQJ.AKQ.AKQ.AKQ T987.JT9.JT9.JT 6543.876.876.876 2.5432.5432.5432",
         pbn::DealFault::NotThirteen, 1, 12, ""},
        {"N:AKQJ.AKQ.AKQ.AKQ T987.JT9.JT9.JT9 6543.876.876.876", pbn::DealFault::NotFourHands, -1,
         3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        pbn::HandSets sets;
        // Made anew for each case, so a field the reader leaves alone shows its default and not
        // the value of the case before.
        pbn::DealFault fault;
        ASSERT_FALSE(pbn::ReadDealHands(c.value, false, &sets, &fault));
        EXPECT_EQ(fault.kind, c.kind);
        EXPECT_EQ(fault.seat, c.seat);
        EXPECT_EQ(fault.count, c.count);
        EXPECT_EQ(fault.hand, c.hand);
    }
    pbn::HandSets sets;
    pbn::DealFault twice;
    ASSERT_FALSE(
        pbn::ReadDealHands("N:AKQJ.AKQ.AKQ.AKQ T987.JT9.JT9.JT9 6543.876.876.876 A.5432.5432.5432",
                           false, &sets, &twice));
    EXPECT_EQ(twice.kind, pbn::DealFault::CardTwice);
    // The second holder is named: North's ace of spades is read first and West's, at seat 3, is
    // the repeat.
    EXPECT_EQ(twice.seat, 3);
    EXPECT_EQ(pbn::CardText(twice.card), "SA");
}

TEST(PbnNotation, CardsAndCallsBothWays)
{
    // Writing and reading back would also succeed if both had the same mistake, so the lines after
    // this pin the text of two cards: value 12 is the ace and value 8 the ten.
    for (CardId card = 0; card < cardsPerDeck; ++card)
        EXPECT_EQ(pbn::CardOfToken(pbn::CardText(card)), card) << pbn::CardText(card);
    EXPECT_EQ(pbn::CardText(MakeCardId(12, S)), "SA");
    EXPECT_EQ(pbn::CardText(MakeCardId(8, H)), "HT");
    // The suit comes before the rank, so "AS" is no card. Text that is too short, too long or
    // unknown gives noCardId and not a fault.
    for (const char* token : {"", "S", "SAK", "1S", "AS", "S1", "X2"})
        EXPECT_EQ(pbn::CardOfToken(token), noCardId) << token;

    // The three calls that are not bids and 7 levels of 5 strains make 38 calls, tried in both the
    // long and the compact form.
    std::vector<CallCode> calls{passCall, doubleCall, redoubleCall};
    for (int level = 1; level <= 7; ++level)
        for (int strain = C; strain <= NT; ++strain)
            calls.push_back({level, strain});
    for (const CallCode& call : calls) {
        for (bool compact : {false, true}) {
            CallCode read{0, 3};
            EXPECT_TRUE(pbn::CallOfText(pbn::CallText(call, compact), &read))
                << pbn::CallText(call, compact);
            EXPECT_EQ(read, call) << pbn::CallText(call, compact);
        }
    }
    EXPECT_EQ(pbn::CallText(passCall), "Pass");
    EXPECT_EQ(pbn::CallText(passCall, true), "P");
    EXPECT_EQ(pbn::CallText({3, NT}), "3NT");
    // Notrump must be written NT, levels run from 1 to 7, and capitals matter: "pass" and "1c" are
    // refused.
    for (const char* text : {"", "1", "1N", "0C", "8S", "1NTX", "pass", "XXX", "1c"}) {
        CallCode read;
        EXPECT_FALSE(pbn::CallOfText(text, &read)) << text;
    }
}

struct SectionCase {
    const char* name;
    std::vector<std::string> lines;
    std::size_t line; // of the fault
    const char* expected;
};

TEST(PbnNotation, AuctionsAreReadAgainstTheRules)
{
    const int east = 1;
    // AP stands for the passes that end the auction, here three, so these seven words are read as
    // nine calls.
    const std::vector<std::string> good{"1C Pass 1NT Pass", "3NT X AP"};
    const std::vector<CallCode> calls = pbn::ParseAuction(TagOf("Auction", "E", good), east);
    EXPECT_EQ(calls, (std::vector<CallCode>{{1, C},
                                            passCall,
                                            {1, NT},
                                            passCall,
                                            {3, NT},
                                            doubleCall,
                                            passCall,
                                            passCall,
                                            passCall}));
    // Dealer and calls are what this test sets before writing. The text must come back as it was
    // read: four calls to a line and the closing passes as AP.
    DealRecord deal;
    deal.dealer = east;
    deal.calls = calls;
    std::string written;
    pbn::AppendAuction(written, deal);
    EXPECT_EQ(written, "[Auction \"E\"]\n1C Pass 1NT Pass\n3NT X AP\n");

    // A compact "P" is refused in an auction although CallOfText knows it. Seats run from East: in
    // the last case East bids 1C, South doubles, West passes and North redoubles his own partner's
    // double, which is illegal. In the bid of 1S over 1NT the level is the same and spades rank
    // below notrump.
    const SectionCase cases[] = {
        {"a compact pass", {"1C P"}, 11, "not a call: \"P\""},
        {"a lower-case bid", {"1c"}, 11, "not a call: \"1c\""},
        {"a call after AP", {"1C AP", "Pass"}, 12, "a call after AP: \"Pass\""},
        {"AP after a pass-out", {"Pass Pass Pass Pass", "AP"}, 12, "AP after the auction ended"},
        {"a call after a pass-out",
         {"Pass Pass Pass Pass 1C"},
         11,
         "call 5 (1C) is illegal: a call after the auction ended"},
        {"an insufficient bid",
         {"1NT Pass 1S"},
         11,
         "call 3 (1S) is illegal: an insufficient bid after 1NT"},
        {"a redouble without a double",
         {"1C XX"},
         11,
         "call 2 (XX) is illegal: a redouble that is not of the other side's double"},
        {"a redouble of the own side's double", {"1C X Pass XX"}, 11, "a redouble that is not"},
    };
    for (const SectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Fault fault =
            FaultOf([&] { pbn::ParseAuction(TagOf("Auction", "E", c.lines), east); });
        EXPECT_EQ(fault.line, c.line) << fault.what;
        EXPECT_NE(fault.what.find(c.expected), std::string::npos) << fault.what;
    }
    // Here the calls are good and the tag's value is wrong, so the fault is on the tag's line, 10,
    // and not on a line of the section.
    const Fault dealer = FaultOf([&] { pbn::ParseAuction(TagOf("Auction", "N", good), east); });
    EXPECT_EQ(dealer.line, 10u);
    EXPECT_EQ(dealer.what, "Auction \"N\" does not begin with the dealer E");
}

// North holds every spade, East every heart, South every diamond and West
// every club; North declares one spade, so East leads.
DealRecord SpadesByNorth()
{
    DealRecord deal;
    for (int seat = 0; seat < 4; ++seat)
        for (int value = 0; value < 13; ++value)
            deal.hands[static_cast<unsigned>(seat)][static_cast<unsigned>(value)] =
                MakeCardId(value, 3 - seat);
    // Calls run from the dealer, which is left at the default of the record. North has to be the
    // one who makes the first call, or the declarer and the opening leader change with it.
    deal.calls = {{1, S}, passCall, passCall, passCall};
    return deal;
}

TEST(PbnNotation, PlaysAreReadAgainstTheRules)
{
    // The columns run from the opening leader East; North ruffs and leads
    // from the second trick on, and the third trick stops after its lead.
    const std::vector<std::string> good{"H2 D2 C2 S2", "H3 D3 C3 S3", "- - - S4"};
    DealRecord deal = SpadesByNorth();
    // Needs the hands and the calls in the deal first: the leader follows from the contract, and
    // each card is checked against the hand of the seat in turn. The cards are added to the same
    // record.
    pbn::ParsePlay(TagOf("Play", "E", good), deal);
    // In order of play, not of columns. North wins the first trick with the S2, a trump, so S3
    // comes first in the second trick, though it stands last in its line. The third trick has its
    // lead, S4, and nothing more.
    EXPECT_EQ(deal.played,
              (std::vector<CardId>{MakeCardId(0, H), MakeCardId(0, D), MakeCardId(0, C),
                                   MakeCardId(0, S), MakeCardId(1, S), MakeCardId(1, H),
                                   MakeCardId(1, D), MakeCardId(1, C), MakeCardId(2, S)}));
    std::string written;
    pbn::AppendPlay(written, deal);
    // Writing turns the order of play back into columns from East, with "-" for a card not played.
    EXPECT_EQ(written, "[Play \"E\"]\nH2 D2 C2 S2\nH3 D3 C3 S3\n- - - S4\n");

    std::vector<std::string> fourteen;
    for (int value = 0; value < 13; ++value) {
        const std::string rank(1, "23456789TJQKA"[value]);
        fourteen.push_back("H" + rank + " D" + rank + " C" + rank + " S" + rank);
    }
    fourteen.push_back("- - - -");
    // "Before" and "after" go by the turn to play. In "H2 - C2 S2" East leads and South's card is
    // missing, so West's C2 comes after a gap. A trick cut short may be the last, as in the good
    // play above, but no cards may follow it.
    const SectionCase cases[] = {
        {"three cards", {"H2 D2 C2"}, 11, "a trick of 3 cards, not 4"},
        {"not a card", {"H1 D2 C2 S2"}, 11, "not a card: \"H1\""},
        {"a card of another seat",
         {"D2 H2 C2 S2"},
         11,
         "D2 is not a card of East, whose turn it is"},
        {"a card played before", {"H2 D2 C2 S2", "H2 D3 C3 S3"}, 12, "H2 was played before"},
        {"a card after one not played", {"H2 - C2 S2"}, 11, "the card C2 after a card not played"},
        {"a trick after one cut short",
         {"H2 D2 - -", "H3 D3 C3 S3"},
         12,
         "a trick after a card not played"},
        {"fourteen tricks", fourteen, 24, "more than 13 tricks"},
    };
    for (const SectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new record for each case, as ParsePlay writes the cards into it and those of one case
        // must not count as played in the next.
        DealRecord played = SpadesByNorth();
        const Fault fault = FaultOf([&] { pbn::ParsePlay(TagOf("Play", "E", c.lines), played); });
        EXPECT_EQ(fault.line, c.line) << fault.what;
        EXPECT_NE(fault.what.find(c.expected), std::string::npos) << fault.what;
    }
    DealRecord played = SpadesByNorth();
    // The cards are good but the tag names South. The leader is the seat after the declarer North,
    // so East is expected and the fault is on the tag's line.
    const Fault leader = FaultOf([&] { pbn::ParsePlay(TagOf("Play", "S", good), played); });
    EXPECT_EQ(leader.line, 10u);
    EXPECT_EQ(leader.what, "Play \"S\" does not begin with the opening leader E");
}

TEST(PbnNotation, RowsPacksAndOrdersBothWays)
{
    ScoreRow row;
    row.side = 1;
    row.isGame = true;
    row.above = {150, 90};
    row.below = {120};
    row.aboveOther = {};
    // The fields are the side, the game flag, the points above, those below and those of the other
    // side. The last list is empty here, which leaves the colon at the end.
    EXPECT_EQ(pbn::RowText(row), "EW:1:150,90:120:");
    ScoreRow read;
    ASSERT_TRUE(pbn::ParseRow(pbn::RowText(row), &read));
    EXPECT_EQ(read, row);
    // The net of the row: 150 + 90 + 120 less nothing for the other side is 360.
    EXPECT_EQ(pbn::ScoreText(row), "EW 360");
    // More given to the other side than scored: the other side's net points.
    const ScoreRow down{0, false, {}, {}, {500}};
    EXPECT_EQ(pbn::ScoreText(down), "EW 500");
    // The edges of what is accepted: 100000 points in one entry, eight entries in a list, and
    // lists that are empty. The bad rows below go one past them, with 100001 and with nine
    // entries.
    for (const char* good : {"NS:0:100000::", "NS:0:1,1,1,1,1,1,1,1::", "NS:0:::"}) {
        ScoreRow parsed;
        EXPECT_TRUE(pbn::ParseRow(good, &parsed)) << good;
        EXPECT_EQ(pbn::RowText(parsed), good);
    }
    // The number of colons counts too: "NS:0::" has one too few and "NS:0::::" one too many. An
    // empty entry between commas and a negative number are also refused.
    for (const char* bad : {"", "NS:0::", "XX:0:::", "NS:2:::", "NS:0:1,,2::", "NS:0:100001::",
                            "NS:0:1,1,1,1,1,1,1,1,1::", "NS:0:-5::", "NS:0::::"}) {
        ScoreRow ignored;
        EXPECT_FALSE(pbn::ParseRow(bad, &ignored)) << bad;
    }

    PackOrder order{};
    std::iota(order.begin(), order.end(), CardId{0});
    std::mt19937 random(7);
    std::shuffle(order.begin(), order.end(), random);
    PackOrder back{};
    ASSERT_TRUE(pbn::ParseOrder(pbn::OrderText(order), &back));
    EXPECT_EQ(back, order);
    const std::string text = pbn::OrderText(order);
    // A card takes two characters, so this is a pack of 51. The next check keeps 102 characters,
    // 51 good cards, and ends with one that does not exist, so the length is right and the card is
    // not.
    EXPECT_FALSE(pbn::ParseOrder(text.substr(2), &back));
    EXPECT_FALSE(pbn::ParseOrder(text.substr(0, 102) + "Z2", &back));

    const Pack pack{1, STATE_DEALT, 1, order};
    // The separator follows each field, the last one too, and the order of the cards is no part of
    // this text.
    EXPECT_EQ(pbn::PackText(pack, ' '), "E " + std::to_string(STATE_DEALT) + " 1 ");
    Pack fields;
    // The state is read as a number: "6" must be STATE_PLAYED, so renumbering the states breaks
    // this check.
    ASSERT_TRUE(pbn::ParsePackFields("W", "6", "0", &fields));
    EXPECT_EQ(fields.dealer, 3);
    EXPECT_EQ(fields.state, STATE_PLAYED);
    EXPECT_EQ(fields.style, 0u);
    // "7" is one past the highest state taken here and "2" one past the highest style. A seat must
    // be a single letter, so "NE" is refused, and an empty state is not read as 0.
    for (const auto& bad : std::vector<std::vector<std::string>>{
             {"X", "0", "0"}, {"NE", "0", "0"}, {"N", "7", "0"}, {"N", "0", "2"}, {"N", "", "0"}})
        EXPECT_FALSE(pbn::ParsePackFields(bad[0], bad[1], bad[2], &fields))
            << bad[0] << bad[1] << bad[2];
}

} // namespace
