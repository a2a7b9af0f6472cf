#pragma once
// Puts known cards into the hands of a table's current deal, bids a chosen
// contract, and finds and plays legal cards: what tests of the card play and
// the score need to reach a deal they can predict.

#include "support/TableDriver.h"
#include "support/TableSetup.h"

#include <array>
#include <utility>
#include <vector>

// (value 0..12, suit 0..3)
using ValueSuit = std::pair<int, int>;

// Gives seat s the cards hands[s] in the deal in progress before its first
// call (fewer than 13 are completed from the cards nobody asked for, spread so
// that no hand holds honours): the game's record and the deck's order both.
void ArrangeHands(Table& table, const std::array<std::vector<ValueSuit>, 4>& hands);

// Bids `level` of `strain` by `declarer` in the current deal (everyone before
// passes), doubled by the next seat when multiplier is 2 or 4 and redoubled by
// the declarer's partner when 4, then three passes.
void BidContract(Table& table, int declarer, int level, int strain, int multiplier = 1);

// The seat's card (value, suit) in the current deal, wherever it lies now.
Card& CardAt(Table& table, const ValueSuit& card);

// A card the seat on turn may play now, or none when the play is over.
Card* LegalCard(Table& table);

// Plays the card straight through a command.
void PlayCardDirectly(Table& table, const Card& card);
// Plays `count` legal cards straight through commands.
void PlayLegalCards(Table& table, unsigned count);

// Plays `count` tricks of legal cards, the declaring side winning the first
// `declarerTricks` and the defenders the rest: the side that should win a
// trick plays its strongest cards, the other its weakest. Throws
// std::runtime_error when the hands do not allow that split.
void PlayTricks(Table& table, unsigned declarerTricks, unsigned count = cardsPerHand);

// Hands without honours in which PlayTricks gives the declaring side its
// first `declarerTricks` tricks and the defenders the rest. By seat from the
// declarer: D the declarer, L the opening leader, P the partner and R; suit
// T is the trump suit (spades at no-trump), X, Y and Z the others from the
// highest.
//  - D holds its winners, the highest trumps but the jack and ten (at most
//    eleven; at no-trump the highest spades, at most twelve) and beyond those
//    the highest X's, then the lowest X's, which lose.
//  - L holds the trumps left, lowest first, and low Y's. At a suit contract
//    it leads a Y, which D ruffs; at no-trump the Y's come first in its hand,
//    so that it leads a low spade, which D takes.
//  - P holds every Z: it is never on lead and never wins a trick.
//  - R holds the trump ten and jack at a suit contract, which fall under D's
//    king and queen, then the Y's and X's left, its X's above D's.
// Once D has run its winners it leads a loser, which L ruffs or R wins, and
// the defenders take the rest.
std::array<std::vector<ValueSuit>, 4> SplitHands(int declarer, int strain, unsigned declarerTricks);

// A window pixel where a click lands on `box` (for a card, its visible part
// in a fan of cards), looked for on a 7 x 7 grid over the box's rectangle.
// False when no grid point reaches the box.
bool FindGridPoint(const TableDriver& driver, const Box& box, sf::Vector2i& point);
// As FindGridPoint; throws std::runtime_error when no grid point does.
sf::Vector2i VisiblePoint(const TableDriver& driver, const Box& box);
