#pragma once
// Bridge in PBN's notation, both ways: seats, cards, calls, the Deal tag's
// hands, the Auction and Play sections, and the program's own notation of a
// score row and a pack. The readers of sections check every call and card
// against the rules and throw a Fault (PbnDocument.h) naming the line.

#include "files/PbnDocument.h"
#include "model/Game.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace pbn {

constexpr unsigned largestBoard = 1000000;
constexpr unsigned largestPoints = 100000; // far above any one score entry

// "N", "E", "S", "W".
char SeatLetter(int seat);
// The seat of an upper-case seat letter, or -1.
int SeatOfLetter(char c);

// A card as suit letter and rank letter, "SA", "HT", "C2".
void AppendCard(std::string& out, CardId card);
std::string CardText(CardId card);
// The card whose two letters begin `text` (upper case), or noCardId.
CardId CardOfText(const char* text);
// A token of exactly two letters as a card, or noCardId.
CardId CardOfToken(const std::string& token);

// "Pass", "X", "XX", "1C" .. "7NT"; `compact` writes a pass as "P".
std::string CallText(const CallCode& call, bool compact = false);
// Reads what CallText writes, in either form.
bool CallOfText(const std::string& text, CallCode* call);

// "None", "NS", "EW", "All".
std::string VulnerableText(const std::array<bool, 2>& vulnerable);

// The Deal tag: "N:" and the hands from North on, each
// spades.hearts.diamonds.clubs, the ranks from the ace down.
std::string DealText(const DealRecord& deal);

// By seat, the cards of its hand.
using HandSets = std::array<std::array<bool, cardsPerDeck>, 4>;
// What is wrong with the hands of a Deal tag, for a reader to say in its
// own words.
struct DealFault {
    enum Kind {
        NoSeat,       // the value does not begin with a seat and a colon
        NotFourHands, // `count` hands
        NotFourSuits, // the hand of `seat`, written `hand`, is `count` suits
        NoRank,       // `rank` in the hand of `seat`
        CardTwice,    // `card`, in the hand of `seat`
        NotThirteen,  // `seat` holds `count` cards
        NotFiftyTwo,  // `count` cards in all
    };
    Kind kind = NoSeat;
    int seat = -1;
    std::size_t count = 0;
    std::string hand;
    char rank = '\0';
    CardId card = noCardId;
};

// The hands of a Deal tag's value by seat, given from any seat ("E:..."
// gives East's hand first): four hands of 13 cards each, every card once;
// false with `fault`. With `isAnyCase`, seat and rank letters may be lower
// case.
bool ReadDealHands(const std::string& value, bool isAnyCase, HandSets* sets, DealFault* fault);

// The hands of a Deal tag, as ReadDealHands reads them in upper case; a
// fault is thrown naming the tag's line.
HandSets HandsOfDealTag(const TagAt& at);

// The Declarer, Contract and Result tags of a deal as it stands: "?" while
// not known, Contract "Pass" when passed out.
struct ResultTags {
    std::string declarer, contract, result;
};
ResultTags ResultTagsOf(const DealRecord& deal);

// The Auction tag and its lines, from the dealer, four calls a line.
void AppendAuction(std::string& out, const DealRecord& deal);
// The calls of an Auction section that must begin with `dealer`.
std::vector<CallCode> ParseAuction(const TagAt& at, int dealer);
// Why `call` may not follow `calls`.
std::string IllegalCallReason(const std::vector<CallCode>& calls, const CallCode& call);

// The Play tag and its lines, a trick a line (a deal whose auction is done
// and has a contract).
void AppendPlay(std::string& out, const DealRecord& deal);
// Plays the cards of a Play section into `deal`, whose auction is done and
// whose hands are dealt.
void ParsePlay(const TagAt& at, DealRecord& deal);
// Why `card` may not be played next in `deal` by `seat`, the seat on turn.
std::string IllegalCardReason(const DealRecord& deal, CardId card, int seat);

// A score row: "NS:1:150,90:120:" (side, game, above, below, given above to
// the other side), and the deal's net points as the Score tag has them.
std::string ListText(const std::vector<unsigned>& points);
std::string RowText(const ScoreRow& row);
std::string ScoreText(const ScoreRow& row);
std::vector<unsigned> ParseList(const std::string& text, bool* ok);
bool ParseRow(const std::string& text, ScoreRow* row);

// A pack's order as its 52 cards, and its dealer, state and back each
// followed by `separator`.
std::string OrderText(const std::array<CardId, cardsPerDeck>& order);
bool ParseOrder(const std::string& text, std::array<CardId, cardsPerDeck>* order);
std::string PackText(const Pack& pack, char separator);
bool ParsePackFields(const std::string& dealer, const std::string& state, const std::string& style,
                     Pack* pack);

} // namespace pbn
