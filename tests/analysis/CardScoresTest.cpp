#include "analysis/Analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <string>

namespace {

constexpr int N = 0, E = 1, S = 2, W = 3;

// "SA", "H7", "DT", "C2".
CardId Card(const std::string& text)
{
    const std::string suits = "CDHS", ranks = "23456789TJQKA";
    return MakeCardId(static_cast<int>(ranks.find(text.at(1))),
                      static_cast<int>(suits.find(text.at(0))));
}

std::vector<CardId> Cards(std::initializer_list<const char*> texts)
{
    std::vector<CardId> cards;
    for (const char* text : texts)
        cards.push_back(Card(text));
    return cards;
}

std::map<CardId, int> AsMap(const CardScores& scores)
{
    std::map<CardId, int> map;
    for (const auto& scored : scores.cards)
        EXPECT_TRUE(map.emplace(scored.first, scored.second).second) << "a card twice";
    return map;
}

// West has led the spade king; North, with the ace and the two, takes two
// tricks by winning it (the two is then good) and one by ducking.
PlayPosition KingLed()
{
    PlayPosition position;
    position.trump = noTrump;
    position.leader = W;
    position.trick = Cards({"SK"});
    position.held[N] = Cards({"SA", "S2"});
    position.held[E] = Cards({"S3", "H3"});
    position.held[S] = Cards({"S4", "H4"});
    position.held[W] = Cards({"H2"});
    return position;
}

TEST(ScoreCards, EachCardWithTheTricksItTakes)
{
    struct Case {
        const char* what;
        PlayPosition position;
        std::map<CardId, int> expected;
    };
    // North's spade honours are equal and win three tricks; the diamond
    // lets West take three.
    PlayPosition touching;
    touching.trump = noTrump;
    touching.leader = N;
    touching.held[N] = Cards({"SA", "SK", "SQ", "D2"});
    touching.held[E] = Cards({"S2", "S3", "S4", "H6"});
    touching.held[S] = Cards({"H2", "H3", "H4", "H5"});
    touching.held[W] = Cards({"D4", "D5", "D6", "S5"});
    const Case cases[] = {
        {"a trick in progress", KingLed(), {{Card("SA"), 2}, {Card("S2"), 1}}},
        {"equal cards each named",
         touching,
         {{Card("SA"), 3}, {Card("SK"), 3}, {Card("SQ"), 3}, {Card("D2"), 1}}},
    };
    for (const Case& c : cases) {
        const std::vector<CardScores> scores = ScoreCards({c.position});
        ASSERT_EQ(scores.size(), 1u);
        ASSERT_TRUE(scores[0].Ok()) << c.what << ": " << scores[0].error;
        EXPECT_EQ(AsMap(scores[0]), c.expected) << c.what;
        EXPECT_EQ(scores[0].Best(),
                  std::max_element(c.expected.begin(), c.expected.end(),
                                   [](const auto& a, const auto& b) { return a.second < b.second; })
                      ->second);
    }
}

TEST(ScoreCards, PositionsThatAreNoneAreRefusedAndTheRestSolved)
{
    struct Case {
        const char* what;
        void (*spoil)(PlayPosition&);
    };
    const Case cases[] = {
        {"hands of unequal lengths", [](PlayPosition& p) { p.held[S].pop_back(); }},
        {"a card twice", [](PlayPosition& p) { p.held[S][0] = Card("SA"); }},
        {"a full trick",
         [](PlayPosition& p) {
             p.trick = Cards({"SK", "S7", "S8", "S9"});
         }},
        {"no such card", [](PlayPosition& p) { p.held[E][1] = noCardId; }},
        {"no such trump", [](PlayPosition& p) { p.trump = 5; }},
        {"no such leader", [](PlayPosition& p) { p.leader = 4; }},
        {"a revoke in the trick",
         [](PlayPosition& p) {
             p.leader = E;
             p.trick = Cards({"S3", "H2"}); // South shows out of spades holding one
             p.held[E] = Cards({"H3"});
             p.held[S] = Cards({"S4"});
             p.held[W] = Cards({"SK", "D3"});
         }},
    };
    for (const Case& c : cases) {
        PlayPosition spoilt = KingLed();
        c.spoil(spoilt);
        // The good one after the bad one is still solved.
        const std::vector<CardScores> scores = ScoreCards({spoilt, KingLed()});
        ASSERT_EQ(scores.size(), 2u);
        EXPECT_FALSE(scores[0].Ok()) << c.what;
        EXPECT_TRUE(scores[0].cards.empty()) << c.what;
        EXPECT_EQ(scores[1].Best(), 2) << c.what;
    }
    EXPECT_TRUE(ScoreCards({}).empty());
}

// The batch: more positions than the solver takes at once, each the best
// count CheckClaim finds for the side to play in the same deal.
TEST(ScoreCards, BatchesAgreeWithTheClaimCheck)
{
    std::mt19937 random(4);
    std::vector<DealRecord> deals;
    std::vector<PlayPosition> positions;
    for (int k = 0; k < 230; ++k) {
        std::vector<CardId> pack(cardsPerDeck);
        std::iota(pack.begin(), pack.end(), CardId{0});
        std::shuffle(pack.begin(), pack.end(), random);
        DealRecord deal;
        deal.dealer = k % 4;
        for (unsigned c = 0; c < cardsPerDeck; ++c)
            deal.hands[c / cardsPerHand][c % cardsPerHand] = pack[c];
        deal.calls = {{1, k % 5}, passCall, passCall, passCall};
        // Play to four or five tricks before the end, the lowest legal card each time.
        while (deal.played.size() < cardsPerDeck - 16 + static_cast<unsigned>(k % 5)) {
            CardId lowest = noCardId;
            for (CardId card : HeldCards(deal, SeatToAct(deal)))
                if (CanPlay(deal, card) && (lowest == noCardId || card < lowest))
                    lowest = card;
            deal.played.push_back(lowest);
        }
        deals.push_back(deal);
        positions.push_back(PositionOf(deal, deal.hands));
    }
    const std::vector<CardScores> scores = ScoreCards(positions);
    ASSERT_EQ(scores.size(), positions.size());
    for (std::size_t k = 0; k < deals.size(); ++k) {
        ASSERT_TRUE(scores[k].Ok()) << scores[k].error;
        const int side = SeatToAct(deals[k]) % 2;
        const ClaimCheck check = CheckClaim(deals[k], side);
        ASSERT_TRUE(check.Ok()) << check.error;
        EXPECT_EQ(scores[k].Best(), static_cast<int>(check.sure)) << "position " << k;
        // Every legal card and nothing else.
        std::vector<CardId> legal, scored;
        for (CardId card : HeldCards(deals[k], SeatToAct(deals[k])))
            if (CanPlay(deals[k], card))
                legal.push_back(card);
        for (const auto& s : scores[k].cards)
            scored.push_back(s.first);
        std::sort(legal.begin(), legal.end());
        std::sort(scored.begin(), scored.end());
        EXPECT_EQ(scored, legal) << "position " << k;
    }
}

// The solver made ready again after its memory was handed back.
TEST(ScoreCards, AfterTheSolverMemoryWasReleased)
{
    ReleaseSolverMemory();
    const std::vector<CardScores> scores = ScoreCards({KingLed()});
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].Best(), 2);
}

} // namespace
