/*
 * Turns PBN text into deals ready to be dealt: the text is cut into games, each Deal tag is
 * checked and read into card sets, and the sets become ordered hands. A bad game or deal costs one
 * line in `skipped` and reading goes on, so good deals elsewhere survive. The entry point for
 * files hands its bytes to the one for text, and turns a result without deals into a failure.
 */
#include "files/PbnImport.h"

#include "files/PbnDocument.h"
#include "files/PbnNotation.h"
#include "files/Storage.h"
#include "model/Names.h"

#include <algorithm>

namespace {

// Why a Deal tag's value is not a usable deal, as the import says it.
std::string ImportFaultText(const pbn::DealFault& fault)
{
    // A fault that belongs to no single hand has seat -1, which must not reach the table of names.
    const std::string seat = fault.seat < 0 ? "" : names::seats[static_cast<unsigned>(fault.seat)];
    switch (fault.kind) {
    case pbn::DealFault::NoSeat:
        break;
    case pbn::DealFault::NotFourHands:
        return std::to_string(fault.count) + " hands, not 4";
    case pbn::DealFault::NotFourSuits:
        // "-" has no dots and splits into one part, so without this case it would be reported as a
        // hand of fewer than four suits.
        if (fault.hand == "-")
            return seat + ": a hand not given (\"-\")";
        return seat + (fault.count > 4 ? ": more than four suits in a hand"
                                       : ": a hand of fewer than four suits");
    case pbn::DealFault::NoRank:
        return seat + ": no card \"" + std::string(1, fault.rank) + "\"";
    case pbn::DealFault::CardTwice:
        return "a card given twice";
    case pbn::DealFault::NotThirteen:
        return seat + " holds " + std::to_string(fault.count) + " cards";
    case pbn::DealFault::NotFiftyTwo:
        return std::to_string(fault.count) + " cards, not 52";
    }
    return "not a deal";
}

// The hands by seat, each in the order of the cards.
DealtHands HandsOf(const pbn::HandSets& sets)
{
    DealtHands hands{};
    for (unsigned seat = 0; seat < 4; ++seat) {
        // `k` is not checked against the hand's size: the sets must come from a successful
        // ReadDealHands, which ensures thirteen cards a seat.
        unsigned k = 0;
        for (CardId card = 0; card < cardsPerDeck; ++card)
            if (sets[seat][card])
                hands[seat][k++] = card;
    }
    return hands;
}

std::size_t CountDealTags(const pbn::SectionAt& section)
{
    return static_cast<std::size_t>(
        std::count_if(section.tags.begin(), section.tags.end(),
                      [](const pbn::TagAt& at) { return at.tag.name == "Deal"; }));
}

} // namespace

// Deals are numbered in the file's order among the Deal tags read; a game
// with a fault is passed over whole, its Deal tags counted.
ImportedDeals ImportPbnDeals(const std::string& text)
{
    ImportedDeals imported;
    std::vector<pbn::GameAt> games;
    try {
        games = pbn::TokenizeGames(text);
    } catch (const pbn::Fault& fault) {
        imported.skipped.push_back(fault.Message());
        return imported;
    }
    std::size_t dealCount = 0;
    for (std::size_t g = 0; g < games.size(); ++g) {
        const pbn::GameAt& game = games[g];
        if (game.fault) {
            // Keeps later numbers in step with the file: if two Deal tags were read before the
            // fault, the next game's first deal is "deal 3". Those two are dropped even if they
            // are whole.
            dealCount += CountDealTags(game.section);
            imported.skipped.push_back("game " + std::to_string(g + 1) + " (line " +
                                       std::to_string(game.fault->line) + "): " + game.fault->what);
            continue;
        }
        for (const pbn::TagAt& at : game.section.tags) {
            if (at.tag.name != "Deal")
                continue;
            ++dealCount;
            pbn::HandSets sets;
            pbn::DealFault fault;
            if (pbn::ReadDealHands(at.tag.value, true, &sets, &fault))
                imported.deals.push_back(HandsOf(sets));
            else
                imported.skipped.push_back("deal " + std::to_string(dealCount) + " (line " +
                                           std::to_string(at.line) +
                                           "): " + ImportFaultText(fault));
        }
    }
    return imported;
}

bool ImportPbnDealsFile(const std::string& path, ImportedDeals* imported, std::string* why)
{
    *imported = ImportedDeals();
    std::string bytes;
    switch (ReadFileCapped(path, pbnImportMaxBytes, &bytes, why)) {
    case ReadResult::Missing:
        *why = "no such file: " + path;
        return false;
    // `why` stays as ReadFileCapped left it.
    case ReadResult::Failed:
        return false;
    case ReadResult::Read:
        break;
    }
    // Text in UTF-16 is refused here too, since its plain letters carry zero bytes.
    if (bytes.find('\0') != std::string::npos) {
        *why = path + " is not a text file";
        return false;
    }
    *imported = ImportPbnDeals(bytes);
    // `skipped` stays filled on this failure, so the caller can still show why each deal was
    // refused.
    if (imported->deals.empty()) {
        *why = path + " holds no usable deal";
        return false;
    }
    return true;
}
