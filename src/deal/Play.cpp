/*
 * Keeps the tricks of a deal and decides which of them lies face up, where the won ones pile up
 * and how they map to child boxes. PlayCard() adds to the last trick and turns the one before face
 * down when its time is over. A key or pointers on a pile can hold the last completed trick up;
 * every such change takes IsLastTrickHeld() before it and passes that to ShowHeld() after it.
 * PartOf() defines the child order on which counting, access and layout all depend.
 */
#include "deal/Play.h"

#include "cards/Card.h"
#include "deal/Deal.h"

#include <algorithm>
#include <array>

// Each digit 1 becomes a lower-case l: 10 gives "l0" and 11 gives "ll".
std::string TrickCountText(unsigned count)
{
    std::string text = std::to_string(count);
    std::replace(text.begin(), text.end(), '1', 'l');
    return text;
}

Play::Play(Deal& deal, const sf::Font& font) : myDeal(&deal)
{
    for (int side = 0; side < 2; ++side) {
        trickLabels.emplace_back(font, "", sf::Color::Black, 0.f);
        trickLabels.back().text.setFillColor(sf::Color::Yellow);
    }
    Check();
}

bool Play::IsComplete() const
{
    // The count is tested first, as back() may not be called on an empty vector.
    return tricks.size() >= cardsPerHand && tricks.back().IsDone();
}

void Play::PlayCard(unsigned seat, unsigned cardIndex, const TrickRecord& trick)
{
    Check();
    if (tricks.empty() || tricks.back().IsDone())
        tricks.emplace_back(*this);
    tricks.back().AddCard(seat, cardIndex, trick);
    const auto n = static_cast<unsigned>(tricks.size());
    // Asked after AddCard(), because the number of cards in the new trick decides whether the one
    // before still shows. While that trick is held it stays up, and ShowHeld() turns it when it is
    // let go.
    if (n >= 2 && !IsShown(tricks[n - 2])) {
        for (unsigned index : tricks[n - 2].cardIndexes) {
            Card& card = GetTrickCard(index);
            if (card.faceUp) {
                card.faceUp = false;
                card.Unhighlight();
                card.ResetRegion();
            }
        }
    }
    Check();
}

// A side without tricks gets an empty text, which also takes its label out of the children (see
// HasLabel()). True therefore means that a text, and perhaps the child count, has changed.
bool Play::ShowTricksWon(const std::array<unsigned, 2>& won)
{
    bool isChanged = false;
    for (unsigned side = 0; side < 2; ++side) {
        TextBox& label = trickLabels.at(side);
        const std::string text = won[side] == 0 ? std::string() : TrickCountText(won[side]);
        if (label.text.getString() == text)
            continue;
        label.text.setString(text);
        label.ResetRegion();
        isChanged = true;
    }
    return isChanged;
}

bool Play::HasLabel(unsigned side) const
{
    return !trickLabels.at(side).text.getString().isEmpty();
}

// The trick is found by address, so it must be an element of tricks; for a copy the index runs to
// the end and IsShownAt() stops on its assertion.
bool Play::IsShown(const Trick& t) const
{
    VB_ASSERT(tricks.size() > 1 || (tricks.size() == 1 && &tricks.back() == &t));
    unsigned index = 0;
    while (index < tricks.size() && &tricks[index] != &t)
        ++index;
    return IsShownAt(index);
}

bool Play::IsShownAt(unsigned index) const
{
    VB_ASSERT(index < tricks.size());
    if (IsLastTrickHeld())
        return index == LastDoneIndex();
    const auto n = static_cast<unsigned>(tricks.size());
    const Trick& last = tricks.back();
    if (last.IsDone())
        return index == n - 1;
    if (n == 1 || index != n - 2)
        return false;
    // A completed trick stays face up until the viewer's side has played to the next.
    const int viewer = myDeal->viewer;
    // With viewer 2 and leader 1 the limit is 1: the old trick still shows after the lead and goes
    // with the second card. With leader 0, on the viewer's side, the limit is 0 and the lead
    // itself ends it.
    const unsigned limit = last.leader % 2 == viewer % 2 ? 0u : 1u;
    return last.GetCardCount() <= limit;
}

// Returns tricks.size() when no trick is complete, so callers compare with the size before using
// it. PlayCard() opens a trick only after the last is done, hence n - 2 is complete whenever the
// last is not.
unsigned Play::LastDoneIndex() const
{
    const auto n = static_cast<unsigned>(tricks.size());
    if (n >= 1 && tricks.back().IsDone())
        return n - 1;
    return n >= 2 ? n - 2 : n;
}

bool Play::IsLastTrickHeld() const
{
    return (isKeyHeld || !pileHolders.empty()) && LastDoneIndex() < tricks.size();
}

// Acts only when the held state as a whole has flipped: with the key down and a finger on the
// pile, letting go of one changes nothing. The trick index is then valid, since the trick is held
// now or was held just before with the same tricks.
bool Play::ShowHeld(bool wasHeld)
{
    if (wasHeld == IsLastTrickHeld())
        return false;
    // The trick held turns face up; let go, it lies as the play has it.
    const unsigned last = LastDoneIndex();
    for (unsigned index : tricks.at(last).cardIndexes) {
        Card& card = GetTrickCard(index);
        const bool isUp = IsShownAt(last);
        if (card.faceUp != isUp) {
            card.faceUp = isUp;
            card.Unhighlight();
            card.ResetRegion();
        }
    }
    ResetRegion();
    return true;
}

bool Play::HoldLastTrickByKey(bool isHeld)
{
    const bool wasHeld = IsLastTrickHeld();
    isKeyHeld = isHeld;
    return ShowHeld(wasHeld);
}

// The trick shown in the centre and the one being played do not count; the placeholder of the
// shown trick does, so its place in the pile can still be pressed.
bool Play::IsOnPile(const sf::Vector2f& pos) const
{
    if (pos == noPos)
        return false;
    for (unsigned i = 0; i < GetChildCount(); ++i) {
        unsigned which = 0;
        const Part part = PartOf(i, which);
        const bool isPile =
            part == PART_PLACEHOLDER || (part == PART_TRICK && tricks.at(which).IsDone());
        if (isPile && ChildAt(i).GetRotatedBounds(0.f).contains(pos))
            return true;
    }
    return false;
}

Box* Play::FindItem(const sf::Vector2f& atPos, sf::Vector2f& localPos, const Box* target)
{
    if ((target == nullptr || target == this) && IsOnPile(atPos)) {
        localPos = atPos;
        return this;
    }
    return Box::FindItem(atPos, localPos, target);
}

sf::Cursor::Type Play::GetCursor(PointerId, const sf::Vector2f&) const
{
    return LastDoneIndex() < tricks.size() ? sf::Cursor::Arrow : sf::Cursor::NotAllowed;
}

void Play::PressPointer(PointerId pointer, const sf::Vector2f&)
{
    // Refused before the pointer is recorded, so no holder is left behind when there is nothing to
    // show.
    if (LastDoneIndex() >= tricks.size())
        throw cancel_pointer("not selectable in Play::PressPointer()");
    const bool wasHeld = IsLastTrickHeld();
    pileHolders.insert(pointer);
    ShowHeld(wasHeld);
}

void Play::DragPointer(PointerId pointer, const sf::Vector2f&, const sf::Vector2f&)
{
    // The trick stays up while the finger stays down, wherever it slides.
    if (pileHolders.count(pointer) == 0)
        throw cancel_pointer("not selectable in Play::DragPointer()");
}

void Play::ReleasePointer(PointerId pointer, const sf::Vector2f&)
{
    const bool wasHeld = IsLastTrickHeld();
    pileHolders.erase(pointer);
    ShowHeld(wasHeld);
}

void Play::CancelPointer(PointerId pointer)
{
    if (pileHolders.count(pointer) != 0) {
        const bool wasHeld = IsLastTrickHeld();
        pileHolders.erase(pointer);
        ShowHeld(wasHeld);
    }
    Box::CancelPointer(pointer);
}

Card& Play::GetTrickCard(unsigned index) const
{
    // The deal has a card under noCard too, the one used as placeholder, so an empty slot would
    // otherwise pass for a real card.
    VB_ASSERT(index != noCard);
    return myDeal->GetCard(index);
}

int Play::Declarer() const
{
    return ContractOf(myDeal->GetRecord()).declarer;
}

// Gives 0 for the declarer and partner and 1 for the defenders: with declarer 3, seat 1 gives 4 %
// 2 = 0 and seat 0 gives 1.
unsigned Play::SideOf(int seat) const
{
    return static_cast<unsigned>((seat + Declarer()) % 2);
}

void Play::Check() const
{
    for (const Trick& t : tricks) {
        VB_ASSERT(&t.getPlay() == this);
        t.Check();
    }
}

// The tricks come first, with a placeholder in the slot of the shown one, then the shown trick,
// then the labels that have text. With three tricks, trick 1 shown and both labels set, children 0
// to 5 are trick 0, placeholder, trick 2, trick 1, label 0 and label 1. GetChildCount() has to
// count by the same rules.
Play::Part Play::PartOf(unsigned index, unsigned& which) const
{
    const auto n = static_cast<unsigned>(tricks.size());
    unsigned shown = n; // none
    if (n >= 1 && IsShownAt(n - 1))
        shown = n - 1;
    else if (n >= 2 && IsShownAt(n - 2))
        shown = n - 2;
    const unsigned extra = shown < n ? 1u : 0u;
    if (index < n + extra) {
        which = index < n ? index : shown;
        if (index == shown)
            return PART_PLACEHOLDER;
        return index < n ? PART_TRICK : PART_SHOWN;
    }
    index -= n + extra;
    for (unsigned side = 0; side < 2; ++side) {
        if (!HasLabel(side))
            continue;
        if (index == 0) {
            which = side;
            return PART_LABEL;
        }
        --index;
    }
    // Past the labels: a trick index out of range, which the trick access refuses.
    VB_ASSERT(tricks.size() > 0);
    which = n + extra + index;
    return PART_TRICK;
}

unsigned Play::GetChildCount() const
{
    const auto n = static_cast<unsigned>(tricks.size());
    const bool hasShown = (n >= 1 && IsShownAt(n - 1)) || (n >= 2 && IsShownAt(n - 2));
    return n + (hasShown ? 1u : 0u) + (HasLabel(0) ? 1u : 0u) + (HasLabel(1) ? 1u : 0u);
}

Box& Play::GetChild(unsigned index)
{
    unsigned which = 0;
    switch (PartOf(index, which)) {
    case PART_TRICK:
    case PART_SHOWN:
        return tricks.at(which);
    // At most one trick is shown at a time, so a single card is enough for the placeholder.
    case PART_PLACEHOLDER:
        // The first joker never leaves the deck: its back stands in the pile.
        return myDeal->GetCard(noCard);
    case PART_LABEL:
        break;
    }
    return trickLabels.at(which);
}

namespace {

struct PlayFrame {
    float d; // card height
    float w; // card width
    float j; // pile step
};

PlayFrame FrameOf(const sf::Vector2f& size)
{
    const float d = 0.19565217f * std::min(size.y, cardAspect * size.x);
    // Thirteen cards in one pile span d + 12 * j, which this step keeps within the shorter side; a
    // step never exceeds the card height.
    return {d, d / cardAspect, std::min(d, (std::min(size.x, size.y) - d) / 12.f)};
}

// Screen position of a seat as the viewer sees it: 0 top, 1 right, 2 bottom, 3 left.
int ScreenPos(int seat, int viewer)
{
    // The 6 is 2 for the bottom, where the viewer sits, plus 4 to keep the sum positive: seat 0
    // seen by viewer 3 gives 3 % 4 = 3, the left.
    return (seat - viewer + 6) % 4;
}

} // namespace

// The trick must be done, as its winner picks the pile. The pile is centred on its edge and grows
// both ways: with size.y = 200, d = 40, j = 10 and three tricks it starts at (200 - 40 - 20) / 2 =
// 70, and the tricks lie at 70, 80 and 90. The declarer's side piles up at the declarer's edge,
// the defenders at the next one, so a declarer at 3 puts the defenders at 4 % 4 = 0.
Region Play::PileRegion(unsigned index, const sf::Vector2f& size) const
{
    const PlayFrame f = FrameOf(size);
    const unsigned side = SideOf(tricks.at(index).winner);
    unsigned count = 0;
    unsigned before = 0;
    for (unsigned k = 0; k < tricks.size(); ++k) {
        if (!tricks[k].IsDone() || SideOf(tricks[k].winner) != side)
            continue;
        ++count;
        before += k < index ? 1u : 0u;
    }
    const float c = static_cast<float>(count);
    const float p = static_cast<float>(before);
    const int edge =
        (ScreenPos(Declarer(), myDeal->viewer) + static_cast<int>(side)) % 4;
    const float along = f.j * p;
    switch (edge) {
    case 3:
        return Region({0.f, (size.y - f.d - f.j * (c - 1.f)) / 2.f + along, f.w, f.d}, 0.f, 3);
    case 1:
        return Region({size.x - f.w, (size.y - f.d - f.j * (c - 1.f)) / 2.f + along, f.w, f.d}, 0.f,
                      5);
    case 0:
        return Region({(size.x - f.d - f.j * (c - 1.f)) / 2.f + along, 0.f, f.d, f.d * cardAspect},
                      90.f, 1);
    default:
        return Region({(size.x - f.d - f.j * (c - 1.f)) / 2.f + along, size.y - f.d * cardAspect,
                       f.d, f.d * cardAspect},
                      90.f, 7);
    }
}

// Takes one card width off each edge that has a pile, so the centre shifts when a side wins its
// first trick. On the left and top the origin moves as well, which keeps the opposite edge in
// place.
sf::FloatRect Play::CentreBorder(const sf::Vector2f& size) const
{
    const PlayFrame f = FrameOf(size);
    sf::FloatRect border(0.f, 0.f, size.x, size.y);
    const int declarerEdge = ScreenPos(Declarer(), myDeal->viewer);
    for (unsigned side = 0; side < 2; ++side) {
        const bool hasPile = std::any_of(tricks.begin(), tricks.end(), [&](const Trick& t) {
            return t.IsDone() && SideOf(t.winner) == side;
        });
        if (!hasPile)
            continue;
        switch ((declarerEdge + static_cast<int>(side)) % 4) {
        case 3:
            border.left += f.w;
            border.width -= f.w;
            break;
        case 1:
            border.width -= f.w;
            break;
        case 0:
            border.top += f.w;
            border.height -= f.w;
            break;
        default:
            border.height -= f.w;
            break;
        }
    }
    return border;
}

Region Play::GetChildRegion(unsigned index, const sf::Vector2f& size) const
{
    unsigned which = 0;
    switch (PartOf(index, which)) {
    case PART_PLACEHOLDER:
        return PileRegion(which, size);
    case PART_SHOWN:
        return Region(CentreBorder(size), 0.f, 6);
    case PART_TRICK:
        if (tricks.at(which).IsDone())
            return PileRegion(which, size);
        return Region(CentreBorder(size), 0.f, 12);
    case PART_LABEL:
        break;
    }
    // The label is a square that fits across its pile: with w = 50 it is 40 wide with 5 left on
    // either side. The edge is computed as in PileRegion(), so that each count stays on its own
    // side's tricks.
    const float w = FrameOf(size).w;
    const float side = 0.8f * w;
    const float m = 0.1f * w;
    const int edge =
        (ScreenPos(Declarer(), myDeal->viewer) + static_cast<int>(which)) % 4;
    switch (edge) {
    case 2:
        return Region({(size.x - side) / 2.f + m, size.y - side - m, side, side}, 0.f, 4);
    case 0:
        return Region({(size.x - side) / 2.f + m, m, side, side}, 0.f, 4);
    case 3:
        return Region({m, (size.y - side) / 2.f + m, side, side}, 0.f, 4);
    default:
        return Region({size.x - side - m, (size.y - side) / 2.f + m, side, side}, 0.f, 4);
    }
}
