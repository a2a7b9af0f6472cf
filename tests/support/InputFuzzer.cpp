/*
 * Drives a client with random input from a seed and checks the table after each event. RunFuzzSeed
 * collects the live targets, lets InputFuzzer pick an event, hands it to the client, lets robots
 * act if asked, and draws a small frame; after the loop it checks cards, score and undo. A problem
 * comes back as text with the seed and the last events. If a signal stops the process instead, a
 * handler prints a similar report from data kept ready in static variables.
 */
#include "support/InputFuzzer.h"

#include "support/Events.h"

#include "robots/SimpleMind.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <thread>
#include <unistd.h>

// ------------------------------------------------------------ live targets

namespace {

// The points of a 5 x 5 grid over an area of `size` whose top left is `low`.
std::vector<sf::Vector2f> Grid(sf::Vector2f low, sf::Vector2f size)
{
    // The fractions keep the points off the edges: a width of 100 gives x at 10, 30, 50, 70 and 90
    // from `low`.
    std::vector<sf::Vector2f> points;
    for (float fy : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f})
        for (float fx : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f})
            points.push_back(low + sf::Vector2f(size.x * fx, size.y * fy));
    return points;
}

// Whether the box takes input: one whose cursor says so (a handle, a tile),
// or one that answers a point over one of its parts itself instead of
// handing it to the part (a card, a deck). Every plain leaf answers itself,
// so answering where there is no part says nothing.
bool IsLive(Box& box, sf::Vector2f low, sf::Vector2f size)
{
    if (box.GetCursor(0, low + size * 0.5f) != sf::Cursor::NotAllowed)
        return true;
    for (unsigned k = 0; k < box.GetChildCount(); ++k) {
        const sf::FloatRect part = box.GetChild(k).getLastRegion().border;
        if (std::abs(part.width) < 1.f || std::abs(part.height) < 1.f)
            continue;
        // The signed width is right here: left 50 with width -20 has its middle at 40.
        const sf::Vector2f middle(part.left + part.width * 0.5f, part.top + part.height * 0.5f);
        sf::Vector2f found;
        if (box.FindItem(middle, found, nullptr) == &box)
            return true;
    }
    return false;
}

// Walks the tree depth first and stores at most one window point for each live box. `origin` is
// the window position that the box's region is relative to. `root` is passed down unchanged,
// because only a hit test from the top shows what covers a box.
void CollectTargets(Box& root, Box& box, sf::Vector2f origin, std::vector<LiveTarget>& targets)
{
    const sf::FloatRect r = box.getLastRegion().border;
    const sf::Vector2f inside(origin.x + r.left, origin.y + r.top);
    const sf::Vector2f size(std::abs(r.width), std::abs(r.height));
    // A negative width means the box extends to the left of its own origin: -40 gives a low of -40
    // and a size of 40.
    const sf::Vector2f low(std::min(0.f, r.width), std::min(0.f, r.height));
    const sf::Vector2f centre = low + size * 0.5f;
    if (size.x >= 1.f && size.y >= 1.f && IsLive(box, low, size)) {
        // The first point where a press on the window reaches the box: its
        // centre, else (a fanned card under the next one, a ring-shaped
        // handle) a point of a grid over it or just inside an edge.
        std::vector<sf::Vector2f> tries = {centre};
        for (const sf::Vector2f& at : Grid(low, size))
            tries.push_back(at);
        // Five pixels in from the edge, or half the size for a box under 10 pixels: a width of 6
        // gives 3, its middle.
        const float inX = std::min(5.f, size.x * 0.5f);
        const float inY = std::min(5.f, size.y * 0.5f);
        for (const sf::Vector2f at :
             {sf::Vector2f(low.x + inX, centre.y), sf::Vector2f(centre.x, low.y + inY),
              sf::Vector2f(low.x + size.x - inX, centre.y),
              sf::Vector2f(centre.x, low.y + size.y - inY)})
            tries.push_back(at);
        for (const sf::Vector2f& at : tries) {
            // Events carry whole pixels, so the hit test has to run on the very pixel an event
            // will name: 12.7 is tried as 12.
            const sf::Vector2f onWindow(std::floor(inside.x + at.x), std::floor(inside.y + at.y));
            sf::Vector2f local;
            if (root.FindItem(onWindow, local, nullptr) == &box) {
                targets.push_back({&box, onWindow});
                break;
            }
        }
    }
    // Parts are visited even when the box is not live or cannot be reached, since a plain
    // container can hold live ones.
    for (unsigned k = 0; k < box.GetChildCount(); ++k)
        CollectTargets(root, box.GetChild(k), inside, targets);
}

} // namespace

std::vector<LiveTarget> FindLiveTargets(Box& root)
{
    // The targets point into the box tree, so use them before the next event, which may change the
    // widgets. The run collects them anew for each call of Next.
    std::vector<LiveTarget> targets;
    // The root's own region starts at the window origin.
    for (unsigned k = 0; k < root.GetChildCount(); ++k)
        CollectTargets(root, root.GetChild(k), zero2f, targets);
    return targets;
}

// ------------------------------------------------------------- invariants

std::string CheckCardsPlacedOnce(const Table& table)
{
    // Each card must lie in exactly one hand or trick. Without a deal on screen the loop does not
    // run and the result is empty, which means no problem.
    std::ostringstream problems;
    // Played-out deals are the game's records; the deal on screen has widgets.
    for (std::size_t d = 0; d < (table.HasDeal() ? 1u : 0u); ++d) {
        const Deal& deal = table.CurrentDeal();
        std::vector<unsigned> count(cardsPerDeck, 0);
        const auto place = [&](unsigned index, const char* where) {
            if (index == noCard)
                return;
            // Counting an index past the deck would write outside `count`, so it is reported
            // instead. noCard stands for an empty place and has been skipped above.
            if (index >= cardsPerDeck)
                problems << "deal " << d << ": card " << index << " in a " << where << "; ";
            else
                ++count[index];
        };
        for (const Hand& hand : deal.hands)
            for (unsigned index : hand.cardIndexes)
                place(index, "hand");
        for (const Trick& trick : deal.play.tricks)
            for (unsigned index : trick.cardIndexes)
                place(index, "trick");
        for (unsigned index = 0; index < cardsPerDeck; ++index)
            if (count[index] != 1)
                problems << "deal " << d << ": card " << index << " placed " << count[index]
                         << " times; ";
    }
    return problems.str();
}

// Adds up the score rows by side and compares the sums with the last line of the sheet's text, so
// that what is shown cannot drift from the rows behind it. Returns "" when they agree.
std::string CheckScoreAddsUp(const Table& table)
{
    unsigned sum[2] = {0, 0};
    const auto add = [](unsigned& total, const std::vector<unsigned>& points) {
        for (unsigned p : points)
            total += p;
    };
    for (const ScoreRow& row : table.score.Rows()) {
        // A row can score for both sides: side 1 with 60 below and 100 in aboveOther adds 60 to
        // sum[1] and 100 to sum[0].
        const unsigned side = row.side % 2u;
        add(sum[side], row.above);
        add(sum[side], row.below);
        add(sum[1 - side], row.aboveOther);
    }
    const std::string sheet = table.score.sheet.GetString().toAnsiString();
    // Without a line break rfind returns npos, and npos + 1 wraps to 0, so the whole sheet is
    // taken as the totals line.
    const std::string totals = sheet.substr(sheet.rfind('\n') + 1);
    // Until a side has points the sheet ends in an empty row.
    const std::string expected = sum[0] + sum[1] == 0
                                     ? std::string("\t")
                                     : std::to_string(sum[0]) + "\t" + std::to_string(sum[1]);
    if (totals == expected)
        return "";
    return "score: the rows add up to " + expected + " but the sheet's totals read " + totals +
           "; ";
}

// ------------------------------------------------------------------ events

std::string DescribeEvent(const sf::Event& e)
{
    // The text has no line break of its own; the run adds one when it lists the recent events.
    // Only the union member that belongs to the type may be read, so each case keeps to its own.
    std::ostringstream out;
    switch (e.type) {
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased:
        out << (e.type == sf::Event::MouseButtonPressed ? "press" : "release") << " button "
            << e.mouseButton.button << " at " << e.mouseButton.x << "," << e.mouseButton.y;
        break;
    case sf::Event::MouseMoved:
        out << "move to " << e.mouseMove.x << "," << e.mouseMove.y;
        break;
    case sf::Event::MouseLeft:
        out << "mouse leaves";
        break;
    case sf::Event::MouseEntered:
        out << "mouse enters";
        break;
    case sf::Event::TouchBegan:
    case sf::Event::TouchMoved:
    case sf::Event::TouchEnded:
        out << (e.type == sf::Event::TouchBegan   ? "touch begins"
                : e.type == sf::Event::TouchMoved ? "touch moves"
                                                  : "touch ends")
            << " finger " << e.touch.finger << " at " << e.touch.x << "," << e.touch.y;
        break;
    case sf::Event::MouseWheelScrolled:
        out << "wheel " << e.mouseWheelScroll.wheel << " by " << e.mouseWheelScroll.delta << " at "
            << e.mouseWheelScroll.x << "," << e.mouseWheelScroll.y;
        break;
    case sf::Event::TextEntered:
        out << "text " << e.text.unicode;
        break;
    case sf::Event::KeyPressed:
        out << "key " << e.key.code << (e.key.alt ? " alt" : "") << (e.key.control ? " ctrl" : "");
        break;
    case sf::Event::Resized:
        out << "resize to " << e.size.width << "x" << e.size.height;
        break;
    case sf::Event::Closed:
        out << "close";
        break;
    default:
        out << "event type " << e.type;
        break;
    }
    return out.str();
}

// Step keys draw from a generator of their own, so asking for them uses up no numbers of the main
// one. The xor gives it a different start; with equal seeds both would produce the same numbers.
InputFuzzer::InputFuzzer(std::uint32_t seed, sf::Vector2u desktop_)
    : rng(seed), stepRng(seed ^ 0x5bd1e995u), desktop(desktop_)
{
}

// Fills `key` on 4 rolls of 100: 0 and 1 give Ctrl+Z, 2 gives Ctrl+Y and 3 gives Ctrl+Shift+Z. On
// the other rolls `key` stays as it was and the caller has to take an event from Next.
bool InputFuzzer::NextStepKey(sf::Event& key)
{
    const int roll = std::uniform_int_distribution<int>(0, 99)(stepRng);
    if (roll >= 4)
        return false;
    key = ev::Key(roll < 2    ? sf::Keyboard::Z
                  : roll == 2 ? sf::Keyboard::Y
                              : sf::Keyboard::Z,
                  false, true);
    key.key.shift = roll == 3;
    return true;
}

// Both ends are included, and `low` must not be above `high`.
int InputFuzzer::Uniform(int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(rng);
}

// The draw is below 1, so a probability of 1 always holds and 0 never does. Each call uses up
// random numbers even then, which shifts what comes after it.
bool InputFuzzer::Chance(double probability)
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng) < probability;
}

// Picks a live target 50 times in 100, a spot near the last point 15 times, any point of the
// window 25 times and any point within the desktop's reach 10 times. Without targets the first
// share falls to the second, which then gets 65. The result stays in lastPoint for later moves and
// releases.
sf::Vector2i InputFuzzer::PickPoint(sf::Vector2u windowSize, const std::vector<LiveTarget>& targets)
{
    const int w = static_cast<int>(windowSize.x);
    const int h = static_cast<int>(windowSize.y);
    const int choice = Uniform(0, 99);
    if (choice < 50 && !targets.empty()) {
        const LiveTarget& t =
            targets[static_cast<std::size_t>(Uniform(0, static_cast<int>(targets.size()) - 1))];
        lastPoint = {static_cast<int>(t.point.x), static_cast<int>(t.point.y)};
    } else if (choice < 65) {
        // A few pixels from where the pointer was: small drags and jitter.
        lastPoint += sf::Vector2i(Uniform(-12, 12), Uniform(-12, 12));
    } else if (choice < 90) {
        // The max keeps the range valid for a window of size 0, where it would otherwise run from
        // 0 to -1.
        lastPoint = {Uniform(0, std::max(0, w - 1)), Uniform(0, std::max(0, h - 1))};
    } else {
        // While a button is held the window system reports points outside
        // the window, as far as the desktop reaches.
        const int dw = static_cast<int>(desktop.x);
        const int dh = static_cast<int>(desktop.y);
        lastPoint = {Uniform(-dw, dw), Uniform(-dh, dh)};
    }
    return lastPoint;
}

// Four of the six draws are extremes: one pixel, flat, narrow, and the full desktop. The other two
// give any size up to the desktop. Sides start at 1, so the desktop must measure at least 1 each
// way.
sf::Vector2u InputFuzzer::PickWindowSize()
{
    const unsigned dw = desktop.x;
    const unsigned dh = desktop.y;
    const auto upTo = [&](unsigned limit) {
        return static_cast<unsigned>(Uniform(1, static_cast<int>(limit)));
    };
    switch (Uniform(0, 5)) {
    case 0:
        return {1, 1};
    case 1: // wide and flat
        return {upTo(dw), upTo(std::min(dh, 40u))};
    case 2: // tall and narrow
        return {upTo(std::min(dw, 40u)), upTo(dh)};
    case 3:
        return {dw, dh};
    default:
        return {upTo(dw), upTo(dh)};
    }
}

// Nine draws of ten give a fixed key, with Escape, Home and End twice as likely as the others. The
// tenth gives any key.
sf::Event InputFuzzer::PickKey()
{
    switch (Uniform(0, 9)) {
    case 0:
    case 1:
        return ev::Key(sf::Keyboard::Escape);
    case 2:
        return ev::Key(sf::Keyboard::Enter, true);
    case 3:
        return ev::Key(sf::Keyboard::Enter);
    case 4:
    case 5:
        return ev::Key(sf::Keyboard::Home);
    case 6:
    case 7:
        return ev::Key(sf::Keyboard::End);
    case 8:
        return ev::Key(sf::Keyboard::R, false, true);
    default:
        // The range starts at -1, SFML's Unknown key. KeyCount is one past the last key, so 1 is
        // taken off.
        return ev::Key(static_cast<sf::Keyboard::Key>(Uniform(-1, sf::Keyboard::KeyCount - 1)),
                       Chance(0.3), Chance(0.3));
    }
}

// One draw in four is 18, the character that comes with Ctrl+R. The others are split evenly
// between the list, printable ASCII and any value up to the highest Unicode code point.
sf::Uint32 InputFuzzer::PickCharacter()
{
    static const sf::Uint32 special[] = {18, 27, 0, 8, 9, 10, 13, 127, 0x2660, 0xFFFF, 0x10FFFF};
    switch (Uniform(0, 3)) {
    case 0:
        return 18;
    case 1:
        return special[Uniform(0, static_cast<int>(std::size(special)) - 1)];
    case 2:
        return static_cast<sf::Uint32>(Uniform(32, 126));
    default:
        return static_cast<sf::Uint32>(Uniform(0, 0x10FFFF));
    }
}

// The limits rise, so the weight of a kind is the gap to the limit before it: presses get 4800 -
// 3000 = 1800, or 18 in 100. Changing one limit also changes the share of the kind after it.
sf::Event InputFuzzer::Next(sf::Vector2u windowSize, const std::vector<LiveTarget>& targets)
{
    // Weights out of 10000; Ctrl+W and close end the run, so they are rare.
    const int roll = Uniform(0, 9999);
    // Button 0 is the left one. It also turns up in the second draw, so its share is 0.7 + 0.3 / 5
    // = 76 in 100.
    const auto button = [&] {
        return static_cast<sf::Mouse::Button>(Chance(0.7) ? 0 : Uniform(0, 4));
    };
    const auto finger = [&] { return static_cast<unsigned>(Chance(0.7) ? 0 : Uniform(1, 3)); };
    if (roll < 3000) {
        const sf::Vector2i at = PickPoint(windowSize, targets);
        return ev::MouseMove(at.x, at.y);
    }
    if (roll < 4800) {
        const sf::Vector2i at = PickPoint(windowSize, targets);
        return ev::MousePress(button(), at.x, at.y);
    }
    if (roll < 6600) {
        // Half of the releases stay at the last point, so that a press before them becomes a
        // click; many of the others end a drag somewhere else.
        const sf::Vector2i at = Chance(0.5) ? lastPoint : PickPoint(windowSize, targets);
        return ev::MouseRelease(button(), at.x, at.y);
    }
    if (roll < 8100) {
        const sf::Vector2i at = PickPoint(windowSize, targets);
        // The kind and the finger are drawn without regard to earlier touches, so a finger may
        // move or end that never began, and the client has to cope with that.
        const int kind = Uniform(0, 2);
        return kind == 0   ? ev::TouchBegin(finger(), at.x, at.y)
               : kind == 1 ? ev::TouchMove(finger(), at.x, at.y)
                           : ev::TouchEnd(finger(), at.x, at.y);
    }
    if (roll < 8400) {
        const sf::Vector2i at = PickPoint(windowSize, targets);
        static const float deltas[] = {0.f, 1.f, -1.f, 0.25f, -3.5f, 120.f};
        return ev::Wheel(deltas[Uniform(0, 5)], at.x, at.y,
                         Chance(0.8) ? sf::Mouse::VerticalWheel : sf::Mouse::HorizontalWheel);
    }
    if (roll < 8800)
        return Chance(0.7) ? ev::MouseLeft() : ev::MouseEntered();
    if (roll < 9300)
        return ev::Text(PickCharacter());
    if (roll < 9750)
        return PickKey();
    if (roll < 9995) {
        const sf::Vector2u size = PickWindowSize();
        return ev::Resize(size.x, size.y);
    }
    // Three rolls give Ctrl+W's character and two a close, 5 in 10000 together, so about 4 runs in
    // 10 of 1000 events would meet one of them.
    return roll < 9998 ? ev::Text(23) : ev::Closed();
}

// ------------------------------------------------------------------- runs

FuzzSize FuzzSizeFromEnvironment(FuzzSize defaults)
{
    // An unset or empty variable keeps the default. Text that does not start with a number reads
    // as 0.
    const auto read = [](const char* name, unsigned long fallback) {
        const char* value = std::getenv(name);
        return value && *value ? std::strtoul(value, nullptr, 10) : fallback;
    };
    return {static_cast<unsigned>(read("VB_FUZZ_SEEDS", defaults.seeds)),
            static_cast<unsigned>(read("VB_FUZZ_EVENTS", defaults.events)),
            static_cast<std::uint32_t>(read("VB_FUZZ_FIRST_SEED", defaults.firstSeed))};
}

namespace {

// Keeps the latest diagnostics of a run instead of writing thousands of lines.
class TailBuffer : public std::streambuf {
public:
    std::string text;

protected:
    // The buffer has no put area, so single characters arrive here and strings in xsputn. Nothing
    // waits for a flush, and `text` is up to date when a signal comes.
    int overflow(int c) override
    {
        if (c != EOF)
            Append(std::string(1, static_cast<char>(c)));
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        Append(std::string(s, static_cast<std::size_t>(n)));
        return n;
    }

private:
    void Append(const std::string& s)
    {
        // Cutting from above 16384 down to 4096 makes the costly erase rare, and at least the last
        // 4096 characters survive a cut.
        text += s;
        if (text.size() > 16384)
            text.erase(0, text.size() - 4096);
    }
};

// What a stop in the middle of a run reports: set before each event.
TailBuffer* stopTail = nullptr;
// A fixed array, so the signal handler needs no memory allocation to print it. snprintf cuts a
// longer report to fit.
char stopLine[2048];

// write may take only part of the data, so the loop goes on with the rest; an error or 0 ends it.
// A plain write is used because this runs in a signal handler, where streams must not be used.
void WriteAll(const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = write(STDERR_FILENO, data, size);
        if (n <= 0)
            return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

extern "C" void ReportStop(int signal)
{
    // The process is ending: show the diagnostics the run kept, the
    // assertion line among them, then which seed and event it was.
    if (stopTail) {
        const std::string& t = stopTail->text;
        const std::size_t from = t.size() > 3000 ? t.size() - 3000 : 0;
        WriteAll(t.data() + from, t.size() - from);
    }
    WriteAll(stopLine, std::strlen(stopLine));
    // The default action has to be back before the raise, or the signal would return to this
    // handler instead of ending the process. Raising it again lets the parent process see the true
    // cause of the end.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Has the handler in place for as long as it lives, then puts the previous ones back. It shares
// stopTail and stopLine with the handler, so there can be only one at a time, and the tail has to
// outlive it.
class StopReport {
public:
    explicit StopReport(TailBuffer& tail)
    {
        stopTail = &tail;
        stopLine[0] = '\0';
        previousAbort = std::signal(SIGABRT, ReportStop);
        previousSegv = std::signal(SIGSEGV, ReportStop);
    }
    ~StopReport()
    {
        // The handlers go back first, so ReportStop is no longer called for these signals when the
        // pointer is cleared.
        std::signal(SIGABRT, previousAbort);
        std::signal(SIGSEGV, previousSegv);
        stopTail = nullptr;
    }
    StopReport(const StopReport&) = delete;
    StopReport& operator=(const StopReport&) = delete;

private:
    void (*previousAbort)(int);
    void (*previousSegv)(int);
};

// Sends std::cerr to the tail while it lives. It must be gone before the tail is, or std::cerr
// would keep a dangling buffer. Output written straight to the descriptor, as in WriteAll, is not
// caught.
class CerrToTail {
public:
    explicit CerrToTail(TailBuffer& tail) : previous(std::cerr.rdbuf(&tail)) {}
    ~CerrToTail() { std::cerr.rdbuf(previous); }
    CerrToTail(const CerrToTail&) = delete;
    CerrToTail& operator=(const CerrToTail&) = delete;

private:
    std::streambuf* previous;
};

} // namespace

// Runs the drawing code at little cost: the view spans the whole window, so the full table is
// drawn, scaled down to 160 by 90 pixels.
void DrawSmallFrame(Client& client)
{
    // The target is created once and shared by all calls. If it cannot be created, each call
    // returns without drawing.
    static sf::RenderTexture target;
    static const bool isCreated = target.create(160, 90);
    if (!isCreated)
        return;
    const sf::Vector2u size = client.window.getSize();
    target.setView(
        sf::View(sf::FloatRect(0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y))));
    client.table.Check();
    target.clear(sf::Color::White);
    target.draw(client.table);
    target.display();
}

namespace {

// The table right after each deal of the run was dealt, by the number of
// deals the evening then held.
using DealStarts = std::map<std::size_t, Evening>;

// Keeps a copy of the evening while the deal in progress has no call and no card. Noting the same
// deal again, for example after an undo back to its start, replaces the earlier copy.
void NoteDealStart(const Table& table, DealStarts& starts)
{
    const Evening& evening = table.game.GetEvening();
    const DealRecord* deal = DealInProgress(evening);
    if (deal != nullptr && deal->calls.empty() && deal->played.empty())
        starts[evening.deals.size()] = evening;
}

// Undoes every step the history holds, checking the table after each; a
// deal's start must be the evening noted when it was dealt.
std::string CheckUndoToDealStarts(Table& table, const DealStarts& starts)
{
    std::string problems;
    // Undo returns false when no step is left, which ends the loop. The table is taken back on the
    // way, so checks of the final state have to come before this.
    while (table.Undo()) {
        table.Check();
        problems += CheckCardsPlacedOnce(table);
        const Evening& evening = table.game.GetEvening();
        const DealRecord* deal = DealInProgress(evening);
        if (deal == nullptr || !deal->calls.empty() || !deal->played.empty())
            continue;
        // A start can be missing: when robots have already called by the time the deal is noted,
        // there is nothing to compare with and the deal is passed over.
        const auto start = starts.find(evening.deals.size());
        // Who sits where, and their names, are no step: undo leaves the
        // seats as they are now.
        Evening seen = evening;
        if (start != starts.end()) {
            seen.robots = start->second.robots;
            seen.names = start->second.names;
        }
        if (start != starts.end() && !(start->second == seen))
            problems += "undo: deal " + std::to_string(evening.deals.size()) +
                        " undone to its start differs from the table when it was dealt; ";
    }
    return problems;
}

} // namespace

namespace {

// The robots' steps due after an event, at pace 0, at most `most`: the table
// checked after each, and each a step of a robot's seat. Returns what is
// wrong, or "".
std::string StepRobots(Client& client, unsigned most)
{
    Table& table = client.table;
    for (unsigned step = 0; step < most; ++step) {
        // Nothing is due when no robot is on turn, when the robots are held or while a claim is
        // open. Otherwise the loop stops after `most` steps, so a table full of robots cannot play
        // on without end inside one event.
        if (NextRobotTurn(table.game.GetEvening()).kind == RobotTurn::NONE ||
            table.AreRobotsHeld() || table.GetClaim().kind != PendingClaim::NONE)
            return "";
        const std::vector<HistoryStep>& done = table.game.UndoSteps();
        // Copied before the robot acts, so that the end of the history can be compared with it
        // afterwards. An empty history gives a default step.
        const HistoryStep last = done.empty() ? HistoryStep() : done.back();
        bool isStepped = false;
        // A robot may need several tries before it acts. 20000 waits of 50 microseconds give it at
        // least one second before it counts as stuck.
        for (int wait = 0; wait < 20000 && !isStepped; ++wait) {
            isStepped = client.StepRobots();
            if (!isStepped)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        if (!isStepped)
            return "a robot never acted; ";
        table.Check();
        if (table.AreRobotsHeld())
            return "a robot's command was refused; ";
        if (!done.empty() && !(done.back() == last) &&
            !IsRobotStep(done.back(), table.game.GetEvening().robots))
            return "a robot took a step that was not its seat's; ";
    }
    return "";
}

} // namespace

// Returns "" for a run without problems, else a report with the seed and up to 12 recent events.
// The run also ends, without a failure, when an event closes the window.
std::string RunFuzzSeed(std::uint32_t seed, unsigned events, sf::Vector2u windowSize,
                        bool withStepKeys, bool withRobots)
{
    // The order matters: objects are destroyed in reverse, so the handlers and std::cerr let go of
    // the tail before it is gone.
    TailBuffer tail;
    CerrToTail redirect(tail);
    StopReport stop(tail);
    std::snprintf(stopLine, sizeof stopLine, "fuzz seed %u failed: stopped while starting\n",
                  static_cast<unsigned>(seed));

    // Seeded before the client is made, so that what is drawn from std::rand during its start
    // depends on the seed too.
    std::srand(seed);
    Client client;
    const sf::VideoMode& video = DesktopVideoMode();
    InputFuzzer fuzzer(seed, {video.width, video.height});
    // The window and the client are told separately, because no event loop runs here to pass the
    // window's own resize on.
    client.window.setSize(windowSize);
    client.HandleEvent(ev::Resize(windowSize.x, windowSize.y));

    std::deque<std::string> recent;
    const auto failure = [&](unsigned k, const std::string& what) {
        std::string text = "fuzz seed " + std::to_string(seed) + " failed: " + what +
                           " after event " + std::to_string(k) + "; the last events:";
        for (const std::string& line : recent)
            text += "\n  " + line;
        return text;
    };
    // A generator of its own, so that seat changes use up no numbers of the event generator.
    std::mt19937 seatRng(seed ^ 0x5ea75u);
    if (withRobots) {
        client.SetRobotMind(SimpleMind());
        client.SetRobotPace(std::chrono::milliseconds(0));
    }
    DealStarts starts;
    NoteDealStart(client.table, starts);
    unsigned k = 0;
    for (; k < events && client.window.isOpen(); ++k) {
        sf::Event event;
        // The size and targets are read afresh, since the last event may have changed both.
        // Without step keys NextStepKey is not called at all.
        if (!withStepKeys || !fuzzer.NextStepKey(event))
            event = fuzzer.Next(client.window.getSize(), FindLiveTargets(client.table));
        // Noted before it is handled, so the event that fails is the last one in the report.
        recent.push_back(std::to_string(k) + ": " + DescribeEvent(event));
        if (recent.size() > 12)
            recent.pop_front();
        std::string lately;
        for (const std::string& line : recent)
            lately += "\n  " + line;
        // Written before the event is handled, because after a crash there is no chance to build
        // the text.
        std::snprintf(stopLine, sizeof stopLine,
                      "fuzz seed %u failed: stopped during event %u; the last events:%s\n",
                      static_cast<unsigned>(seed), k, lately.c_str());
        try {
            // The window gets its new size first, so it already agrees with the event when the
            // client handles it.
            if (event.type == sf::Event::Resized)
                client.window.setSize({event.size.width, event.size.height});
            client.HandleEvent(event);
            client.table.Check();
            if (withRobots && client.window.isOpen()) {
                // About one event in 40 switches one random seat between robot and person, in the
                // middle of whatever is going on.
                if (seatRng() % 40 == 0) {
                    std::array<bool, 4> robots = client.table.game.GetEvening().robots;
                    robots[seatRng() % 4] ^= true;
                    client.SeatRobots(robots);
                    client.table.Check();
                }
                const std::string wrong = StepRobots(client, 20);
                if (!wrong.empty())
                    return failure(k, wrong);
            }
            // Noted after the robots' steps, so a deal they have already called in is not recorded
            // as a start.
            NoteDealStart(client.table, starts);
            if (client.window.isOpen())
                DrawSmallFrame(client);
        } catch (const std::exception& e) {
            return failure(k, std::string("exception \"") + e.what() + "\"");
        }
    }
    std::snprintf(stopLine, sizeof stopLine, "fuzz seed %u failed: stopped after the run\n",
                  static_cast<unsigned>(seed));
    // Cards and score are checked on the final table, before the undo check below takes it back.
    std::string problems = CheckCardsPlacedOnce(client.table) + CheckScoreAddsUp(client.table);
    if (!problems.empty())
        return failure(k, problems);
    problems = CheckUndoToDealStarts(client.table, starts);
    if (!problems.empty())
        return failure(k, problems);
    return "";
}
