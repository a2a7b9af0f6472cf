#pragma once
// Random window input for the client, reproducible from one seed: what a
// person can do with a mouse, touch fingers, the keyboard and the window
// frame, aimed partly at random points and partly at the widgets that take
// input now. The widgets are found by walking the box tree, so new kinds of
// widget are covered without naming them here.

#include "shell/Client.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Window/Event.hpp>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// A widget that takes input and a window point that hits it.
struct LiveTarget {
    const Box* box;
    sf::Vector2f point;
};

// The boxes under `root` (the root excluded) that take input: those whose
// cursor is not the not-allowed one, and those that answer a point over one
// of their parts themselves. Each comes with a window point where the root's
// hit test reaches it; boxes covered everywhere are left out.
std::vector<LiveTarget> FindLiveTargets(Box& root);

// Each of the 52 cards of every deal on the table lies in exactly one hand
// or one trick. Returns what is wrong, or "" when nothing is.
std::string CheckCardsPlacedOnce(const Table& table);

// The points of the score's rows, side by side, add up to the totals on the
// last line of the sheet. Returns what is wrong, or "".
std::string CheckScoreAddsUp(const Table& table);

// Check, then a frame of the whole window scaled into a small texture: every
// box is drawn, the rasteriser has little to fill.
void DrawSmallFrame(Client& client);

// One line describing `event`, for failure reports.
std::string DescribeEvent(const sf::Event& event);

class InputFuzzer {
public:
    // `desktop` bounds the window sizes it asks for.
    InputFuzzer(std::uint32_t seed, sf::Vector2u desktop);

    // The next event for a window of `windowSize` showing `targets`.
    sf::Event Next(sf::Vector2u windowSize, const std::vector<LiveTarget>& targets);
    // Now and then, from a generator of its own, Ctrl+Z, Ctrl+Y or
    // Ctrl+Shift+Z to slip in before the next event (the buttons for them
    // are widgets, which the targets reach). False when none is due.
    bool NextStepKey(sf::Event& key);

private:
    int Uniform(int low, int high); // both inclusive
    bool Chance(double probability);
    sf::Vector2i PickPoint(sf::Vector2u windowSize, const std::vector<LiveTarget>& targets);
    sf::Vector2u PickWindowSize();
    sf::Event PickKey();
    sf::Uint32 PickCharacter();

    std::mt19937 rng;
    // Undo keys draw from their own generator, so a seed's other events stay
    // those it gave before undo existed.
    std::mt19937 stepRng;
    sf::Vector2u desktop;
    sf::Vector2i lastPoint;
};

// How the robustness runs are sized: VB_FUZZ_SEEDS, VB_FUZZ_EVENTS and
// VB_FUZZ_FIRST_SEED override the defaults given.
struct FuzzSize {
    unsigned seeds;
    unsigned events;
    std::uint32_t firstSeed;
};
FuzzSize FuzzSizeFromEnvironment(FuzzSize defaults);

// Runs one seed: srand(seed), a new client at `windowSize`, then `events`
// events through Client::HandleEvent (with undo and redo keys slipped in
// when `withStepKeys`), each followed by the table's Check and a frame drawn
// into a small render texture (the whole tree, scaled down). Ctrl+W or a
// close ends the run early. After the run the cards and the score are
// checked, then every step is undone as far as the history reaches, checking
// the table after each, and the table at the start of a deal must be the one
// it was when that deal was dealt. Returns "" or "fuzz seed N failed: ..." with the events
// that led there. An assertion, a crash or a sanitizer stops the process;
// the program's last diagnostics and "fuzz seed N failed: stopped during
// event K; the last events: ..." are written as it stops.
//
// With `withRobots`, robots at pace 0 (SimpleMind) take their steps after
// every event, the table checked after each and each step checked to be one
// of a robot's seat; now and then, from a generator of its own, a seat
// switches between a person and a robot (besides the taps on the pictures
// the stream makes anyway).
std::string RunFuzzSeed(std::uint32_t seed, unsigned events, sf::Vector2u windowSize,
                        bool withStepKeys = true, bool withRobots = false);
