/*
 * Turns calls, cards and boxes into clicks at window pixels, and keys into events for the client.
 * A click looks up its widget in the current deal, searches the widget's screen area for pixels
 * where the table's hit test returns that same widget, and takes one near their middle. A widget
 * that is covered, not offered or not held leads to an exception instead of a click elsewhere.
 */
#include "support/GameDriver.h"

#include "support/Events.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

bool GameDriver::FindVisiblePoint(const Box& box, sf::Vector2i& point) const
{
    sf::FloatRect rect;
    if (!FindOnScreen(box, rect))
        return false;
    // The width or height can be negative: left 100 with width -40 covers 60 to 100, so the
    // smaller edge is the start.
    const float left = std::min(rect.left, rect.left + rect.width);
    const float top = std::min(rect.top, rect.top + rect.height);
    // Rounding both ends up keeps the whole pixels inside: 10.5 to 13.5 gives 11, 12 and 13.
    const int x0 = static_cast<int>(std::ceil(left));
    const int y0 = static_cast<int>(std::ceil(top));
    const int x1 = static_cast<int>(std::ceil(left + std::fabs(rect.width)));
    const int y1 = static_cast<int>(std::ceil(top + std::fabs(rect.height)));
    std::vector<sf::Vector2i> hits;
    sf::Vector2f local;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (client.table.FindItem({float(x), float(y)}, local, nullptr) == &box)
                hits.emplace_back(x, y);
    if (hits.empty())
        return false;
    double sumX = 0.;
    double sumY = 0.;
    for (const sf::Vector2i& h : hits) {
        sumX += h.x;
        sumY += h.y;
    }
    const double meanX = sumX / double(hits.size());
    const double meanY = sumY / double(hits.size());
    // The mean itself may lie on a covered spot, so the nearest hit is taken. On a tie the first
    // one found stays, which keeps the point the same from run to run.
    double best = std::numeric_limits<double>::max();
    for (const sf::Vector2i& h : hits) {
        const double d = (h.x - meanX) * (h.x - meanX) + (h.y - meanY) * (h.y - meanY);
        if (d < best) {
            best = d;
            point = h;
        }
    }
    return true;
}

sf::Vector2i GameDriver::VisiblePoint(const Box& box) const
{
    sf::Vector2i point;
    if (!FindVisiblePoint(box, point))
        throw std::runtime_error("box cannot be hit on the screen");
    return point;
}

const Call* GameDriver::FindChoice(int level, int strain) const
{
    for (const Call& c : CurrentAuction().choices)
        if (c.level == level && c.strain == strain)
            return &c;
    return nullptr;
}

sf::Vector2i GameDriver::CallPoint(int level, int strain) const
{
    const Call* choice = FindChoice(level, strain);
    if (!choice)
        throw std::runtime_error("the bidding box offers no such cell");
    return VisiblePoint(*choice);
}

void GameDriver::ClickCall(int level, int strain)
{
    Click(CallPoint(level, strain));
}

void GameDriver::ClickCalls(const std::vector<CallCode>& calls)
{
    // Each call is looked up when its turn comes, so it must be on offer after the ones before it.
    // If it is not, the earlier calls have already been made.
    for (const CallCode& c : calls)
        ClickCall(c.level, c.strain);
}

const Card* GameDriver::FindCardInHands(int value, int suit) const
{
    const Deal& deal = CurrentDeal();
    for (const Hand& hand : deal.hands)
        for (unsigned index : hand.cardIndexes) {
            const Card& card = deal.GetCard(index);
            if (card.IsEqual(value, suit))
                return &card;
        }
    return nullptr;
}

void GameDriver::ClickCard(int value, int suit)
{
    const Card* card = FindCardInHands(value, suit);
    if (!card)
        throw std::runtime_error("no hand holds that card");
    ClickVisible(*card);
}

const Deck& GameDriver::WaitingDeck() const
{
    const Table& table = client.table;
    return table.CurrentDeck().state < STATE_DEALT ? table.CurrentDeck() : table.NextDeck();
}

void GameDriver::PressKey(sf::Keyboard::Key key, bool alt, bool control)
{
    client.HandleEvent(ev::Key(key, alt, control));
}

void GameDriver::PressCtrlR()
{
    client.HandleEvent(ev::Key(sf::Keyboard::R, false, true));
    // 18 is the control character of R, the 18th letter.
    client.HandleEvent(ev::Text(18));
}
