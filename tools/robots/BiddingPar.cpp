// vb-bidding-par: four robots bid random deals with the bidding system; every
// contract is scored double dummy (declarer's tricks from the solver's trick
// table, scored as duplicate scores a single deal) and compared with the par
// score, in IMPs, beside two yardsticks: everyone passing, and par itself.
//
//   vb-bidding-par [DEALS [SEED [CACHE [detail]]]]
//
// CACHE, when given, is a file of trick tables by deal: tables found there
// are not solved again (the deals are the same for the same seed), and the
// ones solved are added to it ("-" for none). "detail" adds a second section
// that shows where the robots lose: the par side's points and fit in the
// deals where the robots stay below par's game or slam, the auctions that
// lose most, and the worst deals in full.

#include "analysis/Analysis.h"
#include "model/BiddingSystem.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The score of `contract` for the declaring side, with `tricks` taken, as
// duplicate scores one deal: trick points, the game or part-score bonus,
// slam bonuses, overtricks and the bonus for making a doubled contract, or
// the undertricks.
int DuplicateScore(const Contract& contract, int tricks, bool vulnerable)
{
    // The multiplier is 1 undoubled, 2 doubled and 4 redoubled; the divisions by 2 below bring the
    // doubled amounts to the right size for both of the last two.
    const int x = contract.multiplier;
    // Overtricks when positive, undertricks when negative: 4 hearts needs 6 + 4 = 10 tricks, so 9
    // tricks give -1 and 11 give 1.
    const int over = tricks - 6 - contract.level;
    if (over < 0) {
        const int down = -over;
        if (x == 1)
            return -down * (vulnerable ? 100 : 50);
        int penalty = 0;
        // Doubled undertricks are priced one at a time because the first, the next two and the
        // rest cost different amounts. Down 3 not vulnerable adds 100 + 200 + 200 = 500; with x =
        // 4 the return makes it 500 * 4 / 2 = 1000.
        for (int k = 1; k <= down; ++k)
            penalty += k == 1 ? (vulnerable ? 200 : 100) : k <= 3 ? (vulnerable ? 300 : 200) : 300;
        return -penalty * x / 2;
    }
    const bool minor = contract.strain < 2;
    const int perTrick = minor ? 20 : 30;
    // The multiplier goes in before the test for game, so a doubled part score can earn the game
    // bonus: 2 hearts doubled is 2 * 60 = 120, past 100. Undoubled 3 no-trump reaches exactly 100
    // through its extra 10.
    const int trickPoints = x * (contract.level * perTrick + (contract.strain == noTrump ? 10 : 0));
    int score = trickPoints;
    score += trickPoints >= 100 ? (vulnerable ? 500 : 300) : 50;
    if (contract.level == 6)
        score += vulnerable ? 750 : 500;
    if (contract.level == 7)
        score += vulnerable ? 1500 : 1000;
    if (x == 1)
        score += over * perTrick;
    else
        score += over * (vulnerable ? 200 : 100) * x / 2 + 25 * x;
    // 2 hearts doubled with 9 tricks, not vulnerable: 120 for tricks, 300 for game, 100 for the
    // overtrick and 50 for making it doubled, 570 in all.
    return score;
}

// Turns a score difference into IMPs by counting the limits it reaches. The sign is dropped, so
// callers get the size of a swing and not who gained. A difference of 420 reaches the nine limits
// from 20 to 370 and gives 9; below 20 gives 0, and 4000 or more gives the most, 24.
int Imps(int difference)
{
    static const int limits[] = {20,   50,   90,   130,  170,  220,  270,  320,
                                 370,  430,  500,  600,  750,  900,  1100, 1300,
                                 1500, 1750, 2000, 2250, 2500, 3000, 3500, 4000};
    const int d = std::abs(difference);
    int imps = 0;
    for (int limit : limits)
        if (d >= limit)
            ++imps;
    return imps;
}

// North-South's double-dummy score of the deal's auction.
int ScoreOf(const DealRecord& deal, const TrickTable& table)
{
    // Tested before a contract is asked for, since an auction without a bid has none; a passed-out
    // deal scores 0 for both sides.
    if (LastBid(deal.calls).level == 0)
        return 0;
    const Contract contract = ContractOf(deal);
    // Seats run North, East, South, West from 0, so the remainder by 2 is 0 for North-South and 1
    // for East-West. It picks the declaring side's vulnerability here and the sign of the result
    // below.
    const int side = contract.declarer % 2;
    const int score = DuplicateScore(contract, table.tricks[contract.declarer][contract.strain],
                                     deal.vulnerable[side]);
    return side == 0 ? score : -score;
}

// Names a deal by its cards, one character a card, seat after seat. Card 0 gives 'A' and the later
// ones follow it without reaching white space, so the cache file can be read back with >>. Dealer
// and vulnerability are left out because the trick table doesn't depend on them. The order of
// cards within a hand does count: the same hands listed otherwise give another key.
std::string KeyOf(const DealRecord& deal)
{
    std::string key;
    for (const auto& hand : deal.hands)
        for (CardId card : hand)
            key += static_cast<char>('A' + card);
    return key;
}

// One line of the final comparison: a label and the IMPs off par of each deal, in the order dealt.
struct Yardstick {
    const char* name;
    std::vector<int> imps;
};

// Prints the mean and a small histogram for one yardstick. The values are sizes without a sign, so
// gains and losses against par don't cancel in the mean.
void Report(const Yardstick& y)
{
    const double mean = std::accumulate(y.imps.begin(), y.imps.end(), 0.0) / y.imps.size();
    // Each bucket runs from its number up to, but not including, the next: 0, 1-2, 3-5, 6-9 and
    // 10+. The 100 is an end mark above the largest value Imps can return, and the printing below
    // tests for it to write the last bucket as open.
    const int buckets[] = {0, 1, 3, 6, 10, 100};
    std::printf("%-16s mean %5.2f IMPs a deal off par; deals by IMPs:", y.name, mean);
    for (std::size_t b = 0; b + 1 < std::size(buckets); ++b) {
        const auto count = std::count_if(y.imps.begin(), y.imps.end(), [&](int i) {
            return i >= buckets[b] && i < buckets[b + 1];
        });
        if (buckets[b + 1] - buckets[b] == 1)
            std::printf("  %d: %ld", buckets[b], static_cast<long>(count));
        else if (buckets[b + 1] == 100)
            std::printf("  %d+: %ld", buckets[b], static_cast<long>(count));
        else
            std::printf("  %d-%d: %ld", buckets[b], buckets[b + 1] - 1, static_cast<long>(count));
    }
    std::printf("\n");
}

// A coarse class of a North-South score: who scores and how much.
std::string Kind(const DealRecord& deal)
{
    // Judges by the last bid alone, not by the side that made it, the doubling or the tricks
    // taken: 4 spades going down is still "game". Main relies on this to class a par contract that
    // has been put into an auction as a single bid.
    const CallCode bid = LastBid(deal.calls);
    if (bid.level == 0)
        return "passed out";
    const int level = bid.level;
    // Game is the level whose undoubled trick points reach 100: 3 in no-trump, 4 in hearts or
    // spades (strains 2 and 3), 5 in clubs or diamonds.
    const bool game = (bid.strain == noTrump && level >= 3) || (bid.strain >= 2 && level >= 4) ||
                      (bid.strain < 2 && level >= 5);
    return level >= 6 ? "slam" : game ? "game" : "part score";
}

// The auction from its first bid or double on, as the system's table writes it.
std::string AuctionText(const std::vector<CallCode>& calls)
{
    std::string text;
    std::size_t first = 0;
    // Leading passes are dropped so that auctions differing only in how many seats passed first
    // share one text, and so one entry in ReportDetail's table.
    while (first < calls.size() && calls[first] == passCall)
        ++first;
    for (std::size_t k = first; k < calls.size(); ++k) {
        const CallCode& c = calls[k];
        // The three calls that aren't bids must be ruled out first, because only a bid has a
        // strain that can index the letters.
        std::string word = c == passCall     ? "P"
                           : c == doubleCall ? "X"
                           : c == redoubleCall
                               ? "XX"
                               : std::to_string(c.level) + std::string(1, "CDHSN"[c.strain]);
        text += (text.empty() ? "" : " ") + word;
    }
    return text.empty() ? "passed out" : text;
}

// Writes a hand as spades, hearts, diamonds and clubs with dots between, high cards first whatever
// order the hand is stored in. A void leaves its place empty, so there are three dots each time;
// 13 cards and 3 dots make the 16 columns that ReportDetail sets aside.
std::string HandText(const std::array<CardId, cardsPerHand>& hand)
{
    std::string text;
    for (int suit = 3; suit >= 0; --suit) {
        if (suit < 3)
            text += '.';
        for (int value = 12; value >= 0; --value)
            for (CardId c : hand)
                if (c == MakeCardId(value, suit))
                    text += "23456789TJQKA"[value];
    }
    return text;
}

// One deal as the detail section reads it.
struct DealLoss {
    // Main fills these by position in a braced list, so the order of the fields here and of the
    // values there must stay the same.
    int number;
    DealRecord deal;
    int robotsScore, parScore, imps;
    std::string parText, kind;
    int parSide; // 0 North-South, 1 East-West, -1 passed out
    int points;  // the par side's high-card points together
    int fit;     // the par side's longest fit in cards
};

// Names the range of a partnership's points. The tests run upward, so each one needs just its
// upper limit: 24 fails < 20 and < 23, then passes < 25 and gives "23-24".
std::string Bucket(int points)
{
    return points < 20 ? "<20" : points < 23 ? "20-22" : points < 25 ? "23-24" : points < 28 ? "25-27" : points < 31 ? "28-30" : points < 33 ? "31-32" : "33+";
}

// Prints the second section from the collected deals in three parts: counts by strength and fit,
// the costliest auctions, and the worst deals with their hands.
void ReportDetail(const std::vector<DealLoss>& deals)
{
    std::printf("\nwhere the robots lose (the par side's high-card points together):\n");
    // These texts are compared with the kind that main builds from two results of Kind, so a
    // change of wording in either place must be made in the other, or the rows come out empty.
    for (const char* kind : {"par game, robots part score", "par slam, robots game",
                             "par slam, robots part score", "par part score, robots game"}) {
        std::map<std::string, std::pair<int, int>> byPoints;
        std::map<int, std::pair<int, int>> byFit;
        for (const DealLoss& d : deals)
            if (d.kind == kind) {
                auto& p = byPoints[Bucket(d.points)];
                p.first += 1;
                p.second += d.imps;
                // Fits longer than 10 cards are counted under 10, so that row means 10 or more.
                auto& f = byFit[std::min(d.fit, 10)];
                f.first += 1;
                f.second += d.imps;
            }
        std::printf("  %s:", kind);
        for (const auto& p : byPoints)
            std::printf("  %s: %d (%d IMPs)", p.first.c_str(), p.second.first, p.second.second);
        std::printf("\n    by the side's longest fit:");
        for (const auto& f : byFit)
            std::printf("  %d: %d (%d IMPs)", f.first, f.second.first, f.second.second);
        std::printf("\n");
    }
    // The auctions that lose most, a call's context by the first three calls of the side.
    std::map<std::string, std::pair<int, int>> byAuction;
    for (const DealLoss& d : deals) {
        // The key is the whole auction after its opening passes; deals with the same calls from
        // there on are added up together.
        auto& a = byAuction[AuctionText(d.deal.calls)];
        a.first += 1;
        a.second += d.imps;
    }
    // IMPs come first in the pair so that the plain comparison of pairs sorts by them; equal
    // totals are then ordered by the auction's text.
    std::vector<std::pair<int, std::string>> worstAuctions;
    for (const auto& a : byAuction)
        worstAuctions.emplace_back(a.second.second, a.first);
    // Sorting through reverse iterators puts the largest total at the front.
    std::sort(worstAuctions.rbegin(), worstAuctions.rend());
    std::printf("\nthe auctions that lose most (IMPs, deals, auction):\n");
    for (std::size_t k = 0; k < std::min<std::size_t>(30, worstAuctions.size()); ++k)
        std::printf("  %4d %3d  %s\n", worstAuctions[k].first,
                    byAuction[worstAuctions[k].second].first, worstAuctions[k].second.c_str());
    // Pointers spare copying whole deal records while sorting; they hold because the list isn't
    // changed during the report.
    std::vector<const DealLoss*> worst;
    for (const DealLoss& d : deals)
        worst.push_back(&d);
    // A stable sort keeps deals with equal IMPs in the order they were dealt.
    std::stable_sort(worst.begin(), worst.end(),
                     [](const DealLoss* a, const DealLoss* b) { return a->imps > b->imps; });
    std::printf("\nthe worst deals:\n");
    for (std::size_t k = 0; k < std::min<std::size_t>(40, worst.size()); ++k) {
        const DealLoss& d = *worst[k];
        std::printf("deal %d, dealer %c, vulnerable %s%s: %s | score %d, par %d %s (%d IMPs)\n",
                    d.number, "NESW"[d.deal.dealer], d.deal.vulnerable[0] ? "NS" : "",
                    d.deal.vulnerable[1] ? "EW" : "", AuctionText(d.deal.calls).c_str(),
                    d.robotsScore, d.parScore, d.parText.c_str(), d.imps);
        for (int seat = 0; seat < 4; ++seat) {
            const HandFeatures f = FeaturesOf(d.deal.hands[seat]);
            std::printf("   %c %-16s %2d\n", "NESW"[seat], HandText(d.deal.hands[seat]).c_str(),
                        f.points);
        }
    }
}

} // namespace

// Deals, bids, solves and scores one deal at a time, gathering the IMPs and, on request, the
// details, then prints the summaries. It returns 1 at the first illegal call or failed analysis,
// before any summary is printed, and 0 otherwise.
int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 23u;
    // An empty path stands for no cache and turns off both the reading and the appending below.
    const std::string cachePath = argc > 3 && std::string(argv[3]) != "-" ? argv[3] : "";
    const bool detail = argc > 4 && std::string(argv[4]) == "detail";
    std::vector<DealLoss> dealLosses;
    // VB_SHOW_DEALS=N lists every deal that loses N IMPs or more (6 when N is not a number).
    const char* show = std::getenv("VB_SHOW_DEALS");
    // -1 turns the listing off. A setting of 0 lists each deal, since no deal has fewer than 0
    // IMPs.
    int showFrom = -1;
    if (show != nullptr)
        showFrom = std::isdigit(static_cast<unsigned char>(*show)) ? std::atoi(show) : 6;

    // Each record is a key followed by its tricks, seat by seat and strain by strain, the same
    // order in which the loop below writes them. A file that can't be opened leaves the cache
    // empty, and the deals are then solved.
    std::map<std::string, TrickTable> cache;
    if (!cachePath.empty()) {
        std::ifstream in(cachePath);
        std::string key;
        while (in >> key) {
            TrickTable table;
            for (auto& seat : table.tricks)
                for (int& tricks : seat)
                    in >> tricks;
            cache[key] = table;
        }
    }
    std::ofstream cacheOut;
    // Append mode keeps the tables already in the file and creates it when there is none. The
    // reading stream has been closed by the end of its block.
    if (!cachePath.empty())
        cacheOut.open(cachePath, std::ios::app);

    // The single source of chance. The pack, the dealer and the two vulnerabilities are drawn from
    // it in that order, so an added or moved draw changes the deals that follow for a given seed,
    // and their cached tables no longer match. How std::shuffle uses the generator is up to the
    // standard library, so another library may deal other hands.
    std::mt19937 random(seed);
    Yardstick robots{"robots", {}}, passing{"everyone passing", {}}, par{"par itself", {}};
    std::map<std::string, std::pair<int, int>> losses; // by par kind / robots' kind: deals, IMPs
    double slowestCall = 0.0, callSeconds = 0.0;
    long calls = 0;
    for (int k = 0; k < count; ++k) {
        PackOrder pack;
        std::iota(pack.begin(), pack.end(), CardId{0});
        std::shuffle(pack.begin(), pack.end(), random);
        DealRecord deal;
        deal.board = static_cast<unsigned>(k + 1);
        deal.hands = HandsDealtFrom(pack);
        deal.dealer = static_cast<int>(random() % 4);
        deal.vulnerable = {random() % 2 == 0, random() % 2 == 0};

        while (!AuctionIsDone(deal.calls)) {
            // Only the choice of the call is timed, on a clock that can't be set back; the
            // solver's time stays out of the figures.
            const auto start = std::chrono::steady_clock::now();
            const CallCode call = ChooseCall(deal, AuctionTurn(deal.calls, deal.dealer));
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            slowestCall = std::max(slowestCall, seconds);
            callSeconds += seconds;
            ++calls;
            // Checked before the call joins the auction, because the turn, the end of the auction
            // and the contract are all worked out from that list.
            if (!IsLegalCall(deal.calls, call)) {
                std::fprintf(stderr, "illegal call on deal %d\n", k + 1);
                return 1;
            }
            deal.calls.push_back(call);
        }

        const std::string key = KeyOf(deal);
        TrickTable table;
        if (cache.count(key) != 0)
            table = cache[key];
        else {
            // Solving is done just for deals the cache lacks. A failure ends the run, but the
            // tables written before it stay in the file for the next one.
            const DealAnalysis analysis = AnalyseDealAtOnce(deal);
            if (!analysis.Ok()) {
                std::fprintf(stderr, "deal %d: %s\n", k + 1, analysis.error.c_str());
                return 1;
            }
            table = analysis.table;
            if (cacheOut.is_open()) {
                cacheOut << key;
                for (const auto& seat : table.tricks)
                    for (int tricks : seat)
                        cacheOut << ' ' << tricks;
                cacheOut << '\n';
            }
        }
        // Par depends on dealer and vulnerability, which the key leaves out, so it is worked out
        // afresh even for a cached table.
        const DealAnalysis withPar = WithPar(table, deal.dealer, deal.vulnerable);
        const int parScore = withPar.par.score;
        const int robotsScore = ScoreOf(deal, table);
        robots.imps.push_back(Imps(robotsScore - parScore));
        // Passing throughout scores 0, so its distance from par is the size of the par score
        // itself.
        passing.imps.push_back(Imps(parScore));
        // Zero by definition; the row shows what a perfect result looks like in the report.
        par.imps.push_back(Imps(parScore - parScore));

        // A copy of the deal whose auction is just the first par contract, so that Kind can class
        // par and the robots' result by the same rules. With no par contract the auction stays
        // empty and reads as "passed out".
        DealRecord parDeal = deal;
        parDeal.calls.clear();
        if (!withPar.par.contracts.empty())
            parDeal.calls.emplace_back(withPar.par.contracts[0].level,
                                       withPar.par.contracts[0].strain);
        const std::string kind = "par " + Kind(parDeal) + ", robots " + Kind(deal);
        losses[kind].first += 1;
        losses[kind].second += robots.imps.back();
        if (detail) {
            // Starts as a passed-out par: no text, side -1, no points and no fit. The block below
            // replaces these when there is a par contract.
            DealLoss d{k + 1, deal, robotsScore, parScore, robots.imps.back(), "", kind, -1, 0, 0};
            if (!withPar.par.contracts.empty()) {
                const ParContract& pc = withPar.par.contracts[0];
                // The seats are bits, and 5 covers bits 0 and 2, North and South. A contract for
                // East alone has the value 2, and 2 & 5 is 0, which gives side 1.
                d.parSide = (pc.seats & 5u) != 0 ? 0 : 1;
                d.parText = std::to_string(pc.level) + std::string(1, "CDHSN"[pc.strain]) +
                            (pc.doubled ? "X" : "") + " by " + (d.parSide == 0 ? "NS" : "EW");
                const HandFeatures a = FeaturesOf(deal.hands[d.parSide]);
                // Partners sit two seats apart, so side 0 joins seats 0 and 2, and side 1 joins
                // seats 1 and 3.
                const HandFeatures b = FeaturesOf(deal.hands[d.parSide + 2]);
                d.points = a.points + b.points;
                for (int suit = 0; suit < 4; ++suit)
                    d.fit = std::max(d.fit, a.length[suit] + b.length[suit]);
            }
            dealLosses.push_back(d);
        }
        // These deals are printed as the run goes, ahead of the summary, and don't depend on the
        // detail argument.
        if (showFrom >= 0 && robots.imps.back() >= showFrom) {
            std::printf("deal %d dealer %d vul %d%d: ", k + 1, deal.dealer, deal.vulnerable[0],
                        deal.vulnerable[1]);
            for (const CallCode& c : deal.calls)
                std::printf("%s ", CallName(c).c_str());
            std::string parText = "passed out";
            if (!withPar.par.contracts.empty()) {
                const ParContract& pc = withPar.par.contracts[0];
                parText = std::to_string(pc.level) + std::string(1, "CDHSN"[pc.strain]) +
                          (pc.doubled ? "X" : "") + ((pc.seats & 5u) != 0 ? " by NS" : " by EW");
            }
            std::printf("| score %d par %d %s (%d IMPs)\n", robotsScore, parScore,
                        parText.c_str(), robots.imps.back());
            for (int seat = 0; seat < 4; ++seat) {
                std::printf("   %c:", "NESW"[seat]);
                for (int suit = 3; suit >= 0; --suit) {
                    std::printf(" ");
                    for (int value = 12; value >= 0; --value)
                        for (CardId c : deal.hands[seat])
                            if (c == MakeCardId(value, suit))
                                std::printf("%c", "23456789TJQKA"[value]);
                }
                std::printf("\n");
            }
        }
    }
    std::printf("%d deals, seed %u; the IMPs of each deal are those of the difference between\n"
                "North-South's double-dummy score and the par score, whichever side it favours\n",
                count, seed);
    Report(robots);
    Report(passing);
    Report(par);
    std::printf("calls: %ld, mean %.3f ms, slowest %.3f ms\n", calls, 1000.0 * callSeconds / calls,
                1000.0 * slowestCall);
    std::printf("robots' IMPs by kind of contract:\n");
    // A kind is entered when its first deal is counted, so the number of deals divided by here is
    // at least 1.
    for (const auto& loss : losses)
        std::printf("  %-36s %4d deals %6d IMPs (%.2f a deal)\n", loss.first.c_str(),
                    loss.second.first, loss.second.second,
                    static_cast<double>(loss.second.second) / loss.second.first);
    if (detail)
        ReportDetail(dealLosses);
    return 0;
}
