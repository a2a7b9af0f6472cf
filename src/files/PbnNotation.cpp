/*
 * Translates between the program's bridge records and their text: seats, cards, calls, deals,
 * auctions, plays, score rows and packs. Both directions share the letter tables of `names`, where
 * a letter's index is the seat, suit, rank or strain itself. The small readers report failure by
 * -1, noCardId or false, while HandsOfDealTag, ParseAuction and ParsePlay throw a Fault with the
 * line. When a deal is read back, its hands and auction must be in place before ParsePlay, which
 * checks each card against them.
 */
#include "files/PbnNotation.h"

#include "model/Names.h"

#include <algorithm>
#include <cctype>

namespace pbn {

// `seat` must be 0 to 3; it is not checked before the lookup.
char SeatLetter(int seat)
{
    return names::seatLetters[seat];
}

// The match is exact, so a caller that accepts lower case converts the letter first, as
// ReadDealHands does.
int SeatOfLetter(char c)
{
    for (int seat = 0; seat < 4; ++seat)
        if (names::seatLetters[seat] == c)
            return seat;
    return -1;
}

void AppendCard(std::string& out, CardId card)
{
    out += names::suitLetters[CardSuit(card)];
    out += names::rankLetters[CardValue(card)];
}

std::string CardText(CardId card)
{
    std::string text;
    AppendCard(text, card);
    return text;
}

// A card written as AppendCard writes it, or noCardId.
CardId CardOfText(const char* text)
{
    const char* suit = nullptr;
    const char* rank = nullptr;
    for (const char* s = names::suitLetters; *s; ++s)
        if (*s == text[0])
            suit = s;
    // The test of text[0] keeps an empty text from being read past its terminator. A '\0' as the
    // second character matches no rank, because the loop ends at the table's own terminator.
    for (const char* r = names::rankLetters; *r && text[0] != '\0'; ++r)
        if (*r == text[1])
            rank = r;
    if (suit == nullptr || rank == nullptr)
        return noCardId;
    // The distance into each table is the number wanted: the ace, found at index 12 of the ranks,
    // has value 12.
    return MakeCardId(static_cast<int>(rank - names::rankLetters),
                      static_cast<int>(suit - names::suitLetters));
}

CardId CardOfToken(const std::string& token)
{
    // CardOfText looks at two characters and ignores the rest, so without the size test "SA5"
    // would pass as the ace of spades.
    return token.size() == 2 ? CardOfText(token.c_str()) : noCardId;
}

// "Pass", "X", "XX", "1C" .. "7NT"; `compact` writes a pass as "P".
std::string CallText(const CallCode& call, bool compact)
{
    if (call == passCall)
        return compact ? "P" : "Pass";
    if (call == doubleCall)
        return "X";
    if (call == redoubleCall)
        return "XX";
    return std::to_string(call.level) + names::strains[static_cast<unsigned>(call.strain)];
}

// Reads both forms CallText writes, the compact "P" included. `*call` is left alone when the text
// is not a call.
bool CallOfText(const std::string& text, CallCode* call)
{
    if (text == "Pass" || text == "P") {
        *call = passCall;
    } else if (text == "X") {
        *call = doubleCall;
    } else if (text == "XX") {
        *call = redoubleCall;
    } else {
        if (text.size() < 2 || text[0] < '1' || text[0] > '7')
            return false;
        // All that follows the level must equal a strain's name: "7NT" gives level 7 and the index
        // of "NT", while "1NTX" finds nothing.
        const auto strain = std::find_if(names::strains.begin(), names::strains.end(),
                                         [&](const char* name) { return text.substr(1) == name; });
        if (strain == names::strains.end())
            return false;
        *call = {text[0] - '0', static_cast<int>(strain - names::strains.begin())};
    }
    return true;
}

// Index 0 is North-South, index 1 East-West.
std::string VulnerableText(const std::array<bool, 2>& vulnerable)
{
    if (vulnerable[0])
        return vulnerable[1] ? "All" : "NS";
    return vulnerable[1] ? "EW" : "None";
}

// The Deal tag: the hands from North on, each spades.hearts.diamonds.clubs,
// the ranks from the ace down.
std::string DealText(const DealRecord& deal)
{
    std::string text = "N:";
    for (unsigned seat = 0; seat < 4; ++seat) {
        if (seat > 0)
            text += ' ';
        // Marking the held cards first makes the text independent of the order in which the hand
        // stores them.
        std::array<bool, cardsPerDeck> held{};
        for (CardId card : deal.hands[seat])
            held[card] = true;
        // Suit 3 is spades. A void writes nothing between its dots, so each hand has exactly three
        // dots and splits back into four parts.
        for (int suit = 3; suit >= 0; --suit) {
            if (suit < 3)
                text += '.';
            for (int value = 12; value >= 0; --value)
                if (held[MakeCardId(value, suit)])
                    text += names::rankLetters[value];
        }
    }
    return text;
}

std::string ListText(const std::vector<unsigned>& points)
{
    std::string text;
    for (std::size_t k = 0; k < points.size(); ++k)
        text += (k > 0 ? "," : "") + std::to_string(points[k]);
    return text;
}

// "NS:1:150,90:120:": side, game, above, below, given above to the other side.
std::string RowText(const ScoreRow& row)
{
    // An empty list still keeps its colon, which gives ParseRow its five fields: "EW:0::60:"
    // splits into "EW", "0", "", "60" and "".
    return std::string(row.side == 0 ? "NS" : "EW") + ':' + (row.isGame ? '1' : '0') + ':' +
           ListText(row.above) + ':' + ListText(row.below) + ':' + ListText(row.aboveOther);
}

// The deal's net points for the side that scored them.
std::string ScoreText(const ScoreRow& row)
{
    long net = 0;
    for (unsigned points : row.above)
        net += points;
    for (unsigned points : row.below)
        net += points;
    for (unsigned points : row.aboveOther)
        net -= points;
    // A negative net belongs to the other side: a North-South row with only 100 in `aboveOther`
    // has net -100 and reads "EW 100". A net of zero stays with the row's side.
    const bool declaring = net >= 0;
    const unsigned side = declaring ? row.side : 1u - row.side;
    return std::string(side == 0 ? "NS " : "EW ") + std::to_string(declaring ? net : -net);
}

ResultTags ResultTagsOf(const DealRecord& deal)
{
    if (!IsAuctionDone(deal))
        return {"?", "?", "?"};
    // Must come before ContractOf, as a deal passed out has no contract to ask for.
    if (IsPassedOut(deal))
        return {"", "Pass", ""};
    const Contract contract = ContractOf(deal);
    const char* multiplier = contract.multiplier == 4 ? "XX" : contract.multiplier == 2 ? "X" : "";
    // A play not over (still going, or ended early by End) has no result
    // yet: any other reader would score a number as the deal's outcome.
    return {std::string(1, SeatLetter(contract.declarer)),
            CallText({contract.level, contract.strain}) + multiplier,
            IsPlayOver(deal) ? std::to_string(TricksWon(deal)[0]) : "?"};
}

void AppendAuction(std::string& out, const DealRecord& deal)
{
    AppendTag(out, "Auction", std::string(1, SeatLetter(deal.dealer)));
    std::vector<std::string> tokens;
    std::size_t count = deal.calls.size();
    // The three closing passes of an auction with a bid are "AP".
    const bool allPass = IsAuctionDone(deal) && !IsPassedOut(deal);
    // 1NT and three passes become "1NT AP". A deal passed out keeps its four written passes.
    if (allPass)
        count -= 3;
    for (std::size_t k = 0; k < count; ++k)
        tokens.push_back(CallText(deal.calls[k]));
    if (allPass)
        tokens.push_back("AP");
    // Four calls a line, with a newline after the last token even in a short line: five tokens
    // make lines of four and one.
    for (std::size_t k = 0; k < tokens.size(); ++k)
        out += tokens[k] + (k % 4 == 3 || k + 1 == tokens.size() ? "\n" : " ");
}

void AppendPlay(std::string& out, const DealRecord& deal)
{
    // The columns belong to seats, starting with the opening leader, and stay so for every trick
    // whoever leads it. The deal must have a contract.
    const int leader = (ContractOf(deal).declarer + 1) % 4;
    AppendTag(out, "Play", std::string(1, SeatLetter(leader)));
    for (const TrickRecord& trick : TricksOf(deal)) {
        for (int column = 0; column < 4; ++column) {
            const CardId card = trick.cards[static_cast<unsigned>((leader + column) % 4)];
            // A card not yet played keeps its column as "-", so the line still has the four words
            // ParsePlay asks for.
            if (card == noCardId)
                out += '-';
            else
                AppendCard(out, card);
            out += column < 3 ? ' ' : '\n';
        }
    }
}

std::string OrderText(const std::array<CardId, cardsPerDeck>& order)
{
    // Two characters a card and no separators: 104 in all, the exact length ParseOrder demands.
    std::string text;
    text.reserve(2 * cardsPerDeck);
    for (CardId card : order)
        AppendCard(text, card);
    return text;
}

std::string PackText(const Pack& pack, char separator)
{
    // The text ends in a separator too, so that another field can follow at once: with ':' it
    // looks like "N:1:0:".
    return std::string(1, SeatLetter(pack.dealer)) + separator + std::to_string(pack.state) +
           separator + std::to_string(pack.style) + separator;
}

// Fills `sets` by seat number, whichever seat the text begins with. On false, `fault` tells the
// first thing wrong and `sets` may be partly filled.
bool ReadDealHands(const std::string& value, bool isAnyCase, HandSets* sets, DealFault* fault)
{
    const auto letter = [&](char c) {
        // std::toupper is undefined for negative values, which a plain char may hold for bytes
        // above 127.
        return isAnyCase ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    };
    // Sets only kind, seat and count; `hand`, `rank` and `card` are filled in by the checks that
    // need them, before the call.
    const auto fail = [&](DealFault::Kind kind, int seat = -1, std::size_t count = 0) {
        fault->kind = kind;
        fault->seat = seat;
        fault->count = count;
        return false;
    };
    *sets = HandSets{};
    // The size test also covers the reading of value[1] below.
    const int first = value.size() < 2 ? -1 : SeatOfLetter(letter(value[0]));
    if (first < 0 || value[1] != ':')
        return fail(DealFault::NoSeat);
    const std::vector<std::string> hands = Words(value.substr(2));
    if (hands.size() != 4)
        return fail(DealFault::NotFourHands, -1, hands.size());
    std::array<bool, cardsPerDeck> seen{};
    std::size_t total = 0;
    for (unsigned k = 0; k < 4; ++k) {
        // Hands go round from the first seat: starting at seat 1, they belong to seats 1, 2, 3 and
        // 0.
        const int seat = (first + static_cast<int>(k)) % 4;
        const std::vector<std::string> suits = Split(hands[k], '.');
        if (suits.size() != 4) {
            fault->hand = hands[k];
            return fail(DealFault::NotFourSuits, seat, suits.size());
        }
        std::size_t count = 0;
        for (unsigned s = 0; s < 4; ++s) {
            for (char rank : suits[s]) {
                // The text lists spades first while the table holds them last, hence 3 - s.
                const char text[3] = {names::suitLetters[3 - s], letter(rank), '\0'};
                const CardId card = CardOfText(text);
                if (card == noCardId) {
                    // The character as written, before any change of case, so that a message shows
                    // what the file holds.
                    fault->rank = rank;
                    return fail(DealFault::NoRank, seat);
                }
                // `seen` spans all four hands, so a card repeated in another hand is caught as
                // well as one repeated in the same hand.
                if (seen[card]) {
                    fault->card = card;
                    return fail(DealFault::CardTwice, seat);
                }
                seen[card] = true;
                (*sets)[static_cast<unsigned>(seat)][card] = true;
                ++count;
                ++total;
            }
        }
        if (count != cardsPerHand)
            return fail(DealFault::NotThirteen, seat, count);
    }
    if (total != cardsPerDeck)
        return fail(DealFault::NotFiftyTwo, -1, total);
    return true;
}

HandSets HandsOfDealTag(const TagAt& at)
{
    HandSets sets;
    DealFault fault;
    // Letter case must be exact here, unlike in the import.
    if (ReadDealHands(at.tag.value, false, &sets, &fault))
        return sets;
    const std::string seat = fault.seat < 0 ? "" : names::seats[static_cast<unsigned>(fault.seat)];
    std::string why;
    switch (fault.kind) {
    case DealFault::NoSeat:
        why = "does not begin with a seat and a colon";
        break;
    case DealFault::NotFourHands:
        why = "not four hands";
        break;
    case DealFault::NotFourSuits:
        why = "the hand of " + seat + " is not four suits";
        break;
    case DealFault::NoRank:
        why = "no rank " + Quoted(std::string(1, fault.rank));
        break;
    case DealFault::CardTwice:
        why = "the card " + CardText(fault.card) + " twice";
        break;
    case DealFault::NotThirteen:
        why = seat + " holds " + std::to_string(fault.count) + " cards, not 13";
        break;
    case DealFault::NotFiftyTwo:
        why = std::to_string(fault.count) + " cards, not 52";
        break;
    }
    Fail(at.line, "Deal " + Quoted(at.tag.value) + ": " + why);
}

// Why `call` may not follow `calls` (which must not be done).
std::string IllegalCallReason(const std::vector<CallCode>& calls, const CallCode& call)
{
    if (AuctionIsDone(calls))
        return "a call after the auction ended";
    const CallCode last = LastBid(calls);
    // Bids are told apart by their level, which is above 0. The call has already been refused, so
    // a bid can only be too low.
    if (call.level > 0)
        return "an insufficient bid after " + CallText(last);
    if (call == doubleCall)
        return "a double that is not of the other side's undoubled bid";
    return "a redouble that is not of the other side's double";
}

std::vector<CallCode> ParseAuction(const TagAt& at, int dealer)
{
    if (at.tag.value.size() != 1 || SeatOfLetter(at.tag.value[0]) != dealer)
        Fail(at.line, "Auction " + Quoted(at.tag.value) + " does not begin with the dealer " +
                          SeatLetter(dealer));
    std::vector<CallCode> calls;
    bool allPassed = false;
    for (std::size_t k = 0; k < at.tag.lines.size(); ++k) {
        const std::size_t line = at.lineNumbers[k];
        for (const std::string& word : Words(at.tag.lines[k])) {
            if (allPassed)
                Fail(line, "a call after AP: " + Quoted(word));
            if (word == "AP") {
                // An auction already closed by written passes must not end in AP as well.
                if (AuctionIsDone(calls))
                    Fail(line, "AP after the auction ended");
                // AP stands for as many passes as are still missing: three after "1NT", two after
                // "1NT Pass", four when nothing was called.
                while (!AuctionIsDone(calls))
                    calls.push_back(passCall);
                allPassed = true;
                continue;
            }
            CallCode call;
            // CallOfText takes "P" for a pass, but in an Auction tag only "Pass" is accepted.
            if (word == "P" || !CallOfText(word, &call))
                Fail(line, "not a call: " + Quoted(word));
            if (!IsLegalCall(calls, call))
                Fail(line, "call " + std::to_string(calls.size() + 1) + " (" + word +
                               ") is illegal: " + IllegalCallReason(calls, call));
            // Added at once, because the next word is judged against all the calls before it.
            calls.push_back(call);
        }
    }
    return calls;
}

// Why `card` may not be played next in `deal` by `seat`, the seat on turn.
std::string IllegalCardReason(const DealRecord& deal, CardId card, int seat)
{
    const std::string name = CardText(card);
    // The order of the questions matters: the last return blames a revoke only because an earlier
    // play and a wrong holder have been ruled out.
    if (std::find(deal.played.begin(), deal.played.end(), card) != deal.played.end())
        return name + " was played before";
    if (HolderOf(deal, card) != seat)
        return name + " is not a card of " + names::seats[static_cast<unsigned>(seat)] +
               ", whose turn it is";
    return name + " does not follow suit (a revoke)";
}

void ParsePlay(const TagAt& at, DealRecord& deal)
{
    const int leader = (ContractOf(deal).declarer + 1) % 4;
    if (at.tag.value.size() != 1 || SeatOfLetter(at.tag.value[0]) != leader)
        Fail(at.line, "Play " + Quoted(at.tag.value) + " does not begin with the opening leader " +
                          SeatLetter(leader));
    // Index 13 is the fourteenth line, the first one too many.
    if (at.tag.lines.size() > cardsPerHand)
        Fail(at.lineNumbers[cardsPerHand], "more than 13 tricks");
    bool stopped = false;
    for (std::size_t k = 0; k < at.tag.lines.size(); ++k) {
        const std::size_t line = at.lineNumbers[k];
        if (stopped)
            Fail(line, "a trick after a card not played");
        const std::vector<std::string> words = Words(at.tag.lines[k]);
        if (words.size() != 4)
            Fail(line, "a trick of " + std::to_string(words.size()) + " cards, not 4");
        // Taken before any card of this trick is added, since each added card moves the turn on.
        const int trickLeader = SeatToAct(deal);
        for (int n = 0; n < 4; ++n) {
            const int seat = (trickLeader + n) % 4;
            // Cards are read in playing order, not from left to right. With opening leader 1 and
            // trick leader 3, seats 3, 0, 1, 2 are found in columns 2, 3, 0, 1.
            const std::string& word = words[static_cast<unsigned>((seat - leader + 4) % 4)];
            if (word == "-") {
                stopped = true;
                continue;
            }
            const CardId card = CardOfToken(word);
            if (card == noCardId)
                Fail(line, "not a card: " + Quoted(word));
            // "After" means in playing order, so the "-" may stand to the right of this card on
            // the line.
            if (stopped)
                Fail(line, "the card " + word + " after a card not played");
            if (!CanPlay(deal, card))
                Fail(line, IllegalCardReason(deal, card, seat));
            // The next card's turn and duty to follow suit are worked out from `played`, so each
            // card must be added before the next is checked.
            deal.played.push_back(card);
        }
    }
}

// The list of a score row, "150,90" or "".
std::vector<unsigned> ParseList(const std::string& text, bool* ok)
{
    std::vector<unsigned> points;
    // Split keeps empty parts, so an empty list would otherwise come back as one bad item.
    if (text.empty())
        return points;
    const std::vector<std::string> items = Split(text, ',');
    // `ok` is only ever cleared, never set to true, so ParseRow can pass one flag through its
    // three lists.
    if (items.size() > 8)
        *ok = false;
    for (const std::string& item : items) {
        const long n = Number(item, 6);
        if (n < 0 || n > static_cast<long>(largestPoints))
            *ok = false;
        else
            points.push_back(static_cast<unsigned>(n));
    }
    return points;
}

bool ParseRow(const std::string& text, ScoreRow* row)
{
    const std::vector<std::string> fields = Split(text, ':');
    if (fields.size() != 5 || (fields[0] != "NS" && fields[0] != "EW") ||
        (fields[1] != "0" && fields[1] != "1"))
        return false;
    bool ok = true;
    row->side = fields[0] == "NS" ? 0 : 1;
    row->isGame = fields[1] == "1";
    // The row is written as it is read, so on false its contents must not be used.
    row->above = ParseList(fields[2], &ok);
    row->below = ParseList(fields[3], &ok);
    row->aboveOther = ParseList(fields[4], &ok);
    return ok;
}

bool ParseOrder(const std::string& text, std::array<CardId, cardsPerDeck>* order)
{
    if (text.size() != 2 * cardsPerDeck)
        return false;
    for (unsigned k = 0; k < cardsPerDeck; ++k) {
        (*order)[k] = CardOfText(text.c_str() + 2 * k);
        // On false the cards before this one have already been stored in `order`.
        if ((*order)[k] == noCardId)
            return false;
    }
    return true;
}

bool ParsePackFields(const std::string& dealer, const std::string& state, const std::string& style,
                     Pack* pack)
{
    const long s = Number(state, 1);
    const long b = Number(style, 1);
    // Number gives -1 for anything but a single digit, which the range tests refuse. The state is
    // checked before its cast to the enum, and `pack` is written only once all three fields are
    // good.
    if (dealer.size() != 1 || SeatOfLetter(dealer[0]) < 0 || s < STATE_CREATED ||
        s > STATE_PLAYED || b < 0 || b > 1)
        return false;
    pack->dealer = SeatOfLetter(dealer[0]);
    pack->state = static_cast<DeckState>(s);
    pack->style = static_cast<unsigned>(b);
    return true;
}

} // namespace pbn
