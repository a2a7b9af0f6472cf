/*
 * Reads PBN text and replays each game to see whether its tags agree with one another. CheckPbn
 * gathers tags up to a blank line and hands them to CheckGame, which builds the four hands from
 * Deal, runs the calls through Auction and then plays the tricks out of those hands. Contract,
 * declarer and trick count are worked out from the calls and cards and compared with the tags. The
 * first fault ends the reading. Seats are 0 to 3 in the order N, E, S, W, so seat % 2 is the side.
 */
#include "support/PbnChecker.h"

#include <array>
#include <set>
#include <sstream>

namespace {

const std::string seats = "NESW";
// The index of a character is its rank: '2' is 0, 'T' is 8, 'A' is 12.
const std::string ranks = "23456789TJQKA";
// In rising order, because Auction compares these indexes to tell which of two bids at one level
// is higher.
const std::array<std::string, 5> strains{"C", "D", "H", "S", "NT"};
// CheckGame wants these in this order at the front of a game and then reads values by position,
// such as 8 for Dealer and 13 for Contract, so a change here must be matched there.
const std::array<std::string, 15> mandatory{
    "Event",  "Site",       "Date", "Board",   "West",     "North",    "East",  "South",
    "Dealer", "Vulnerable", "Deal", "Scoring", "Declarer", "Contract", "Result"};

struct Tag {
    std::string name, value;
    std::vector<std::string> lines;
};

struct Card {
    char suit; // S H D C
    int rank;  // 0 two .. 12 ace
    bool operator<(const Card& o) const { return suit != o.suit ? suit < o.suit : rank < o.rank; }
    bool operator==(const Card& o) const { return suit == o.suit && rank == o.rank; }
};

// Splits at the first space: in [Board "1"] the space is at 6 and the size is 11, so the name is
// the 5 characters from 1 and the value the 11 - 6 - 4 = 1 character from 8.
bool ParseTag(const std::string& line, Tag* tag)
{
    const std::size_t space = line.find(' ');
    if (line.size() < 5 || line[0] != '[' || line.back() != ']' || space == std::string::npos ||
        line[space + 1] != '"' || line[line.size() - 2] != '"')
        return false;
    tag->name = line.substr(1, space - 1);
    const std::string quoted = line.substr(space + 2, line.size() - space - 4);
    tag->value.clear();
    for (std::size_t k = 0; k < quoted.size(); ++k) {
        // Drops the backslash and keeps the character after it, even a quote or another backslash;
        // one at the very end stays.
        if (quoted[k] == '\\' && k + 1 < quoted.size())
            ++k;
        tag->value += quoted[k];
    }
    return true;
}

std::vector<std::string> Tokens(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

// Calls as (level, strain) with level 0: strain 0 pass, 1 X, 2 XX.
bool CallOf(const std::string& word, std::pair<int, int>* call)
{
    if (word == "Pass")
        *call = {0, 0};
    else if (word == "X")
        *call = {0, 1};
    else if (word == "XX")
        *call = {0, 2};
    else {
        if (word.size() < 2 || word[0] < '1' || word[0] > '7')
            return false;
        for (int s = 0; s < 5; ++s)
            if (word.substr(1) == strains[static_cast<unsigned>(s)]) {
                *call = {word[0] - '0', s};
                return true;
            }
        return false;
    }
    return true;
}

// The bidding so far. Level 0, strain -1 and bidder -1 mean that nobody has bid, which makes any
// first bid sufficient.
struct Auction {
    int dealer = 0;
    std::vector<std::pair<int, int>> calls;
    int level = 0, strain = -1, bidder = -1;
    int doubled = 0; // 0, 1 X, 2 XX
    int doublerSide = -1;
    // Zero means not named yet, hence the + 1. If North bids 1H and South raises to 3H, [0][2]
    // stays 1 and Declarer gives 0, North.
    std::array<std::array<int, 5>, 2> firstToName{}; // seat + 1 by side and strain
    bool done = false;

    int Turn() const { return (dealer + static_cast<int>(calls.size())) % 4; }

    // Judges a call for the seat on turn and records it only if it is legal; otherwise returns the
    // fault and leaves the state as it was.
    std::string Add(const std::pair<int, int>& call)
    {
        if (done)
            return "a call after the end";
        const int seat = Turn();
        if (call.first > 0) {
            if (call.first < level || (call.first == level && call.second <= strain))
                return "insufficient bid";
            level = call.first;
            strain = call.second;
            bidder = seat;
            // A new bid cancels any double or redouble of the one before.
            doubled = 0;
            int& first =
                firstToName[static_cast<unsigned>(seat % 2)][static_cast<unsigned>(strain)];
            if (first == 0)
                first = seat + 1;
        } else if (call.second == 1) {
            // Only the other side's bid can be doubled, and only once.
            if (bidder < 0 || bidder % 2 == seat % 2 || doubled != 0)
                return "illegal double";
            doubled = 1;
            doublerSide = seat % 2;
        } else if (call.second == 2) {
            if (doubled != 1 || doublerSide == seat % 2)
                return "illegal redouble";
            doubled = 2;
        }
        calls.push_back(call);
        const std::size_t n = calls.size();
        // Four calls are needed at least, so three opening passes leave the fourth seat its turn;
        // from then on three passes in a row end the auction, with or without a bid.
        bool threePasses = n >= 4;
        for (std::size_t k = n >= 3 ? n - 3 : 0; k < n && threePasses; ++k)
            threePasses = calls[k] == std::make_pair(0, 0);
        done = threePasses;
        return "";
    }
    bool PassedOut() const { return done && bidder < 0; }
    // Needs a bid to have been made: with bidder at -1 the indexes would be out of range.
    int Declarer() const
    {
        return firstToName[static_cast<unsigned>(bidder % 2)][static_cast<unsigned>(strain)] - 1;
    }
    std::string Contract() const
    {
        if (!done)
            return "?";
        if (PassedOut())
            return "Pass";
        return std::to_string(level) + strains[static_cast<unsigned>(strain)] +
               (doubled == 2   ? "XX"
                : doubled == 1 ? "X"
                               : "");
    }
};

// Returns the first fault or "". `game` is filled in along the way, so after a fault it holds only
// part of the result.
std::string CheckGame(const std::vector<Tag>& tags, CheckedGame* game)
{
    for (std::size_t k = 0; k < mandatory.size(); ++k)
        if (k >= tags.size() || tags[k].name != mandatory[k])
            return "tag " + mandatory[k] + " missing or out of order";
    game->board = static_cast<unsigned>(std::stoul(tags[3].value));
    // The hands.
    const std::string& dealTag = tags[10].value;
    if (dealTag.size() < 2 || seats.find(dealTag[0]) == std::string::npos || dealTag[1] != ':')
        return "Deal without a first seat";
    const std::vector<std::string> handTexts = Tokens(dealTag.substr(2));
    if (handTexts.size() != 4)
        return "Deal without four hands";
    std::array<std::set<Card>, 4> hands;
    std::set<Card> all;
    for (unsigned k = 0; k < 4; ++k) {
        // Hands are listed clockwise from the seat named first: with "S:" the third hand, k = 2,
        // belongs to seat (2 + 2) % 4 = 0, North.
        const unsigned seat = static_cast<unsigned>(seats.find(dealTag[0]) + k) % 4;
        const std::string suitOrder = "SHDC";
        unsigned suit = 0;
        for (char c : handTexts[k]) {
            if (c == '.') {
                ++suit;
                continue;
            }
            if (suit > 3 || ranks.find(c) == std::string::npos)
                return "Deal: bad hand";
            const Card card{suitOrder[suit], static_cast<int>(ranks.find(c))};
            if (!all.insert(card).second)
                return "Deal: a card twice";
            hands[seat].insert(card);
        }
        // Three dots are required even when a suit is empty, as in "AKQJT98765432...".
        if (suit != 3 || hands[seat].size() != 13)
            return "Deal: a hand of other than 13 cards";
    }
    if (all.size() != 52)
        return "Deal: not 52 cards";
    // The auction.
    Auction auction;
    const Tag* play = nullptr;
    bool sawAuction = false;
    for (const Tag& tag : tags) {
        if (tag.name == "Play")
            play = &tag;
        if (tag.name != "Auction")
            continue;
        sawAuction = true;
        auction.dealer = static_cast<int>(seats.find(tag.value));
        // The size is checked too, because find gives 0 for an empty value or for "NE", which
        // would pass as North.
        if (tag.value.size() != 1 || auction.dealer < 0 || tags[8].value != tag.value)
            return "Auction not from the dealer";
        for (const std::string& line : tag.lines)
            for (const std::string& word : Tokens(line)) {
                if (word == "AP") {
                    // Fills in as many passes as the auction still lacks: three after a bid, four
                    // when nobody has called.
                    while (!auction.done)
                        auction.Add({0, 0});
                    continue;
                }
                std::pair<int, int> call;
                if (!CallOf(word, &call))
                    return "not a call: " + word;
                const std::string fault = auction.Add(call);
                if (!fault.empty())
                    return fault + ": " + word;
            }
    }
    if (!sawAuction)
        return "no Auction";
    game->calls = auction.calls.size();
    game->contract = auction.Contract();
    if (tags[13].value != game->contract)
        return "Contract " + tags[13].value + " but the auction gives " + game->contract;
    // An unfinished auction has "?" as contract and declarer, a passed-out one "Pass" and an empty
    // declarer. Neither may have a Play section.
    if (!auction.done || auction.PassedOut()) {
        game->declarer = auction.done ? "" : "?";
        if (tags[12].value != game->declarer)
            return "Declarer " + tags[12].value + " without a contract";
        if (play != nullptr)
            return "a Play section without a contract";
        return "";
    }
    const int declarer = auction.Declarer();
    game->declarer = std::string(1, seats[static_cast<unsigned>(declarer)]);
    if (tags[12].value != game->declarer)
        return "Declarer " + tags[12].value + " but the auction gives " + game->declarer;
    // The play.
    if (play == nullptr)
        return "no Play section";
    const int leader = (declarer + 1) % 4;
    if (play->value != std::string(1, seats[static_cast<unsigned>(leader)]))
        return "Play not from the opening leader";
    // No card has the suit 'N', so in notrump the trump test below never holds.
    const char trump = auction.strain == 4 ? 'N' : "CDHS"[auction.strain];
    int trickLeader = leader;
    int won = 0;
    bool stopped = false;
    std::size_t cards = 0;
    for (const std::string& line : play->lines) {
        const std::vector<std::string> words = Tokens(line);
        if (words.size() != 4 || stopped)
            return "a trick line of other than 4 cards, or after the play stopped";
        std::array<Card, 4> bySeat{};
        std::array<bool, 4> played{};
        char led = 0;
        for (int n = 0; n < 4; ++n) {
            const int seat = (trickLeader + n) % 4;
            // Columns stay fixed from the opening leader while the turn starts at the trick's
            // leader. With East leading first and South winning, the next trick starts in column
            // (2 - 1 + 4) % 4 = 1.
            const std::string& word = words[static_cast<unsigned>((seat - leader + 4) % 4)];
            if (word == "-") {
                // From the first "-" in playing order the rest of the trick must be "-" too, and
                // no further line may follow.
                stopped = true;
                continue;
            }
            if (stopped || word.size() != 2 || ranks.find(word[1]) == std::string::npos)
                return "bad card " + word;
            const Card card{word[0], static_cast<int>(ranks.find(word[1]))};
            auto& hand = hands[static_cast<unsigned>(seat)];
            // Played cards leave the hand, so this also catches a card played twice.
            if (hand.count(card) == 0)
                return word + " is not held by the seat on turn";
            if (n == 0)
                led = card.suit;
            // Looked up before the card is removed, which matters only when it is not of the suit
            // led.
            bool holdsLed = false;
            for (const Card& c : hand)
                holdsLed = holdsLed || c.suit == led;
            if (card.suit != led && holdsLed)
                return "revoke: " + word;
            hand.erase(card);
            bySeat[static_cast<unsigned>(seat)] = card;
            played[static_cast<unsigned>(seat)] = true;
            ++cards;
        }
        // An unfinished trick counts its cards but is won by nobody.
        if (stopped)
            break;
        int best = trickLeader;
        for (int n = 1; n < 4; ++n) {
            const int seat = (trickLeader + n) % 4;
            const Card& c = bySeat[static_cast<unsigned>(seat)];
            const Card& b = bySeat[static_cast<unsigned>(best)];
            // A trump beats a plain card, otherwise only a higher card of the best card's suit
            // wins; a discard never does.
            if ((c.suit == trump && b.suit != trump) || (c.suit == b.suit && c.rank > b.rank))
                best = seat;
        }
        trickLeader = best;
        won += best % 2 == declarer % 2 ? 1 : 0;
    }
    game->cards = cards;
    game->declarerTricks = won;
    game->result = tags[14].value;
    // A play that stops short has no result to score: "?" (unknown).
    if (cards < 52 && tags[14].value == "?")
        return "";
    // A play that stops short may also give a number, which must then be the tricks declarer has
    // won so far.
    if (tags[14].value != std::to_string(won))
        return "Result " + tags[14].value + " but the play gives " + std::to_string(won);
    return "";
}

} // namespace

// Returns the games that passed before the first fault. `fault` is written only when there is one,
// so the caller must pass it in empty to tell the cases apart.
std::vector<CheckedGame> CheckPbn(const std::string& text, std::string* fault)
{
    std::vector<CheckedGame> games;
    std::vector<Tag> tags;
    std::istringstream in(text);
    std::string line;
    // Checks and stores the game gathered so far and empties `tags` for the next. With no tags it
    // does nothing, so repeated blank lines are harmless.
    const auto finish = [&]() {
        if (tags.empty())
            return true;
        CheckedGame game;
        const std::string why = CheckGame(tags, &game);
        tags.clear();
        if (!why.empty()) {
            *fault = "game " + std::to_string(games.size() + 1) + ": " + why;
            return false;
        }
        games.push_back(game);
        return true;
    };
    if (!std::getline(in, line) || line.rfind("% PBN", 0) != 0) {
        *fault = "no PBN header";
        return games;
    }
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '%')
            continue;
        if (line.empty()) {
            if (!finish())
                return games;
            continue;
        }
        Tag tag;
        if (line[0] == '[') {
            if (!ParseTag(line, &tag)) {
                *fault = "not a tag: " + line;
                return games;
            }
            tags.push_back(tag);
        } else if (tags.empty()) {
            *fault = "data outside a tag";
            return games;
        } else {
            tags.back().lines.push_back(line);
        }
    }
    // The last game need not be followed by a blank line.
    finish();
    return games;
}
