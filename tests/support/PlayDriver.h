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

// Gives seat s the cards hands[s] (fewer than 13 are completed from the cards
// nobody asked for, spread so that no hand holds honours). The cards lie at the
// deck positions the seat was dealt, so the honour count reads them too.
void ArrangeHands(Table& table, const std::array<std::vector<ValueSuit>, 4>& hands);

// Bids `level` of `strain` by `declarer` in the current deal (everyone before
// passes), doubled by the next seat when multiplier is 2 or 4 and redoubled by
// the declarer's partner when 4, then three passes; the table ends the auction.
void BidContract(Table& table, int declarer, int level, int strain, int multiplier = 1);

// The seat's card (value, suit) in the current deal, wherever it lies now.
Card& CardAt(Table& table, const ValueSuit& card);

// A card the seat on turn may play now, or none when the play is over.
Card* LegalCard(Table& table);

// Plays `count` legal cards straight through the deal's PlayCard.
void PlayLegalCards(Table& table, unsigned count);

// Writes thirteen complete tricks (no cards) into the current deal, the first
// `declarerTricks` won by the declarer, the others by his left-hand opponent.
void WriteTricks(Table& table, unsigned declarerTricks, unsigned count = cardsPerHand);

// A window pixel where a click lands on `box` (for a card, its visible part
// in a fan of cards), looked for on a 7 x 7 grid over the box's rectangle.
// False when no grid point reaches the box.
bool FindGridPoint(const TableDriver& driver, const Box& box, sf::Vector2i& point);
// As FindGridPoint; throws std::runtime_error when no grid point does.
sf::Vector2i VisiblePoint(const TableDriver& driver, const Box& box);
