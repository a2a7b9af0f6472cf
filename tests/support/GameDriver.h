#pragma once
// Plays the game through the client the way people at the table do: clicks
// calls of the bidding box, cards of the hands and the waiting deck at the
// points where they show on the screen, and presses the command keys. Every
// action goes through Client::HandleEvent.

#include "support/TableDriver.h"

#include <SFML/Window/Keyboard.hpp>

#include <utility>
#include <vector>

class GameDriver : public TableDriver {
public:
    explicit GameDriver(Client& client_) : TableDriver(client_) {}

    Table& GetTable() const { return client.table; }
    Deal& CurrentDeal() const { return client.table.CurrentDeal(); }
    Auction& CurrentAuction() const { return client.table.CurrentDeal().auction; }

    // A window pixel where the hit test finds `box` itself (not a part of it
    // or a box drawn over it): among such pixels, the one nearest to their
    // mean, so the middle of the visible part. False when none is found.
    bool FindVisiblePoint(const Box& box, sf::Vector2i& point) const;
    // As FindVisiblePoint; throws std::runtime_error when `box` cannot be hit.
    sf::Vector2i VisiblePoint(const Box& box) const;
    // Press and release at the visible point.
    void ClickVisible(const Box& box) { Click(VisiblePoint(box)); }

    // The cell (level, strain) of the current bidding box, or none. The pass,
    // double and redouble are level 0 with strain 0, 1, 2.
    const Call* FindChoice(int level, int strain) const;
    // Where a click hits that cell; throws std::runtime_error when the box
    // has none.
    sf::Vector2i CallPoint(int level, int strain) const;
    // Clicks that cell; throws std::runtime_error when the box has none.
    void ClickCall(int level, int strain);
    // Clicks each call in turn.
    void ClickCalls(const std::vector<CallCode>& calls);

    // The card (value, suit) in one of the current deal's hands, or none.
    const Card* FindCardInHands(int value, int suit) const;
    // Clicks the card where it shows in its hand; throws std::runtime_error
    // when no hand holds it.
    void ClickCard(int value, int suit);

    // The deck that waits for a click to be cut and dealt: the current deck
    // while it is not dealt yet (after a passed-out deal), else the next deck.
    const Deck& WaitingDeck() const;
    void ClickWaitingDeck() { ClickVisible(WaitingDeck()); }

    // A key press (End, Home, Escape, ...).
    void PressKey(sf::Keyboard::Key key, bool alt = false, bool control = false);
    // Ctrl+R: the window system delivers the key and then the text character 18.
    void PressCtrlR();
};
