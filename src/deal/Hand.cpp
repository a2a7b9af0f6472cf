/*
 * Fans out one seat's cards and, while the hand is hidden, turns pointer gestures into looking at
 * it and playing from it. A press enters the pointer in holds, a drag moves its light through
 * LightUnder(), and a release plays the card it has lit. Drags and releases of a pointer without a
 * hold go on to Box. The steps share holds, which has to be updated before Deal::ShowFaces() runs
 * and before asking whether another pointer still lights a card.
 */
#include "deal/Hand.h"

#include "deal/Deal.h"

#include <algorithm>

// The step s shrinks below the card width just enough for the last card to end at the edge. With w
// = 60, size.x = 660 and 13 cards, s = min(60, 600 / 12) = 50 and the last card spans 600 to 660.
// Five cards fit with s = 60 and start at (660 - 300) / 2 = 180. Testing n > 1 avoids a division
// by zero for a single card.
sf::FloatRect FanCardBorder(unsigned i, unsigned n, const sf::Vector2f& size)
{
    const float fi = static_cast<float>(i);
    const float fn = static_cast<float>(n);
    if (size.x * cardAspect >= size.y) {
        const float w = size.y / cardAspect;
        const float s = n > 1 ? std::min(w, (size.x - w) / (fn - 1.f)) : w;
        const float left = s < w ? fi * s : (size.x - fn * s) / 2.f + fi * s;
        return {left, 0.f, w, size.y};
    }
    const float c = size.x * cardAspect;
    const float s = n > 1 ? std::min(c, (size.y - c) / (fn - 1.f)) : c;
    const float top = s < c ? fi * s : (size.y - fn * s) / 2.f + fi * s;
    return {0.f, top, size.x, c};
}

Hand::Hand(Deal& deal, unsigned seat_) : myDeal(&deal), seat(seat_)
{
    for (unsigned k = 0; k < cardsPerHand; ++k)
        cardIndexes.push_back(cardsPerHand * seat + k);
    VB_ASSERT(cardIndexes.size() == cardsPerHand);
    Sort();
}

Card& Hand::GetCard(unsigned index) const
{
    return myDeal->GetCard(index);
}

// The key includes faceUp, so the order goes stale when cards turn over and holds again after the
// next Sort().
void Hand::Sort()
{
    const HandSorter& sorter = myDeal->handSorter;
    const auto key = [this](unsigned index) {
        const Card& c = GetCard(index);
        return SortCard{c.value, c.suit, c.faceUp};
    };
    std::sort(cardIndexes.begin(), cardIndexes.end(), [&](unsigned x, unsigned y) {
        return SortsBefore(key(x), key(y), sorter.order, sorter.descending);
    });
}

void Hand::Check() const
{
    for (unsigned index : cardIndexes) {
        const CardPlayer* p = GetCard(index).player;
        VB_ASSERT(p == myDeal);
    }
}

Box& Hand::GetChild(unsigned index)
{
    return GetCard(cardIndexes.at(index));
}

Region Hand::GetChildRegion(unsigned index, const sf::Vector2f& size) const
{
    return Region(FanCardBorder(index, static_cast<unsigned>(cardIndexes.size()), size), 0.f, 12);
}

// Reads the borders of the last layout, not those of a fresh FanCardBorder(). Left and top edges
// count as inside, right and bottom ones do not, so cards laid edge to edge share no point.
unsigned Hand::CardUnder(const sf::Vector2f& localPos) const
{
    if (localPos == noPos)
        return noCard;
    // The card drawn last lies on top.
    for (std::size_t k = cardIndexes.size(); k-- > 0;) {
        const sf::FloatRect& b = GetCard(cardIndexes[k]).getLastRegion().border;
        if (b.left <= localPos.x && localPos.x < b.left + b.width && b.top <= localPos.y &&
            localPos.y < b.top + b.height)
            return cardIndexes[k];
    }
    return noCard;
}

Box* Hand::FindItem(const sf::Vector2f& atPos, sf::Vector2f& localPos, const Box* target)
{
    if (!isHidden)
        return Box::FindItem(atPos, localPos, target);
    localPos = atPos;
    if (atPos == noPos)
        return nullptr;
    // A pointer already bound to the hand keeps it even between or beside the cards.
    if (target != nullptr)
        return target == this ? this : nullptr;
    return CardUnder(atPos) != noCard ? this : nullptr;
}

sf::Cursor::Type Hand::GetCursor(PointerId pointer, const sf::Vector2f& position) const
{
    if (!isHidden)
        return Box::GetCursor(pointer, position);
    return myDeal->MayHold(seat) ? sf::Cursor::Arrow : sf::Cursor::NotAllowed;
}

void Hand::MovePointer(PointerId pointer, const sf::Vector2f& from, const sf::Vector2f& to)
{
    // Nothing lights up over a hidden hand: a lit back would tell which
    // cards may be played.
    if (!isHidden)
        Box::MovePointer(pointer, from, to);
}

void Hand::PressPointer(PointerId pointer, const sf::Vector2f& atPos)
{
    if (!isHidden) {
        Box::PressPointer(pointer, atPos);
        return;
    }
    if (atPos == noPos || !myDeal->MayHold(seat))
        throw cancel_pointer("not selectable in Hand::PressPointer()");
    // A press that shows the hand plays nothing where it lands: the player
    // looks first and slides onto a card. A press on a hand another pointer
    // shows already is a tap on a card in view.
    const unsigned under = CardUnder(atPos);
    // Must be worked out before this pointer enters holds, or IsHeld() would be true for the very
    // first press.
    const bool isShown = IsHeld() && under != noCard && GetCard(under).faceUp;
    holds[pointer] = Hold{noCard, isShown ? noCard : under};
    // The faces turn up before LightUnder(), which lights nothing that lies face down.
    myDeal->ShowFaces();
    LightUnder(pointer, atPos);
}

void Hand::DragPointer(PointerId pointer, const sf::Vector2f& from, const sf::Vector2f& to)
{
    // The test is for a hold, not isHidden, so a gesture ends the way it began.
    if (holds.count(pointer) == 0) {
        Box::DragPointer(pointer, from, to);
        return;
    }
    if (to == noPos) {
        EndHold(pointer);
        myDeal->ShowFaces();
        return;
    }
    LightUnder(pointer, to);
}

void Hand::ReleasePointer(PointerId pointer, const sf::Vector2f& atPos)
{
    if (holds.count(pointer) == 0) {
        Box::ReleasePointer(pointer, atPos);
        return;
    }
    // The card lit by the last press or drag, whose positions the routing
    // made local to the hand; the release's own is local only over it.
    const unsigned lit = EndHold(pointer);
    // Asked again at the lift, since another pointer may have played a card after this one was
    // lit. Clearing the other holds' lit below keeps their lifts from playing the same card twice.
    if (lit != noCard && atPos != noPos && GetCard(lit).IsSelectable()) {
        // The card goes to the trick in its own colours, whoever else lit it.
        for (auto& other : holds)
            if (other.second.lit == lit)
                other.second.lit = noCard;
        GetCard(lit).Unhighlight();
        myDeal->PlayCard(GetCard(lit));
    }
    myDeal->ShowFaces();
}

void Hand::CancelPointer(PointerId pointer)
{
    if (holds.count(pointer) != 0) {
        EndHold(pointer);
        myDeal->ShowFaces();
    }
    Box::CancelPointer(pointer);
}

// The pointer must have a hold, or at() throws. Pressed on card 7 to show the hand, first is 7 and
// nothing lights; sliding to card 8 clears first and lights 8; sliding back then lights 7 too. A
// card goes dark once no hold names it, so hold.lit is changed before the search.
void Hand::LightUnder(PointerId pointer, const sf::Vector2f& localPos)
{
    Hold& hold = holds.at(pointer);
    const unsigned under = CardUnder(localPos);
    if (under != hold.first)
        hold.first = noCard;
    const bool isPlayable = under != noCard && hold.first == noCard &&
                            GetCard(under).faceUp && GetCard(under).IsSelectable();
    const unsigned lit = isPlayable ? under : noCard;
    if (lit != hold.lit) {
        const unsigned before = hold.lit;
        hold.lit = lit;
        if (before != noCard && std::none_of(holds.begin(), holds.end(), [&](const auto& h) {
                return h.second.lit == before;
            }))
            GetCard(before).Unhighlight();
    }
    if (lit != noCard)
        GetCard(lit).Highlight();
}

unsigned Hand::EndHold(PointerId pointer)
{
    const unsigned lit = holds.at(pointer).lit;
    // Erased first, so that the search below sees the other pointers alone.
    holds.erase(pointer);
    if (lit != noCard && std::none_of(holds.begin(), holds.end(),
                                      [&](const auto& h) { return h.second.lit == lit; }))
        GetCard(lit).Unhighlight();
    return lit;
}
