#include "deal/Deal.h"

#include "table/Table.h"

#include <algorithm>

namespace {

struct CardFrame {
    float c; // card height
    float w; // card width
    float m; // margin factor
};

CardFrame FrameOf(const sf::Vector2f& size, float handFraction)
{
    const float c = std::min(size.x * handFraction * cardAspect, size.y * handFraction);
    return {c, c / cardAspect, (handFraction + 0.02f) / handFraction};
}

} // namespace

sf::FloatRect DealHandBorder(int screenPos, const sf::Vector2f& size, float handFraction)
{
    const CardFrame f = FrameOf(size, handFraction);
    const bool isWide = size.x * cardAspect >= size.y;
    if (screenPos % 2 == 0) {
        const float left = isWide ? f.w * f.m : 0.f;
        const float width = size.x - (isWide ? 2.f * f.w * f.m : 0.f);
        return {left, screenPos == 2 ? size.y - f.c : 0.f, width, f.c};
    }
    const float top = isWide ? 0.f : f.c * f.m;
    const float height = size.y - (isWide ? 0.f : 2.f * f.c * f.m);
    return {screenPos == 1 ? size.x - f.w : 0.f, top, f.w, height};
}

sf::FloatRect DealCentreBorder(const sf::Vector2f& size, float handFraction)
{
    const CardFrame f = FrameOf(size, handFraction);
    const float top = f.c * f.m - (f.c - f.w) * 0.02f / handFraction;
    return {f.w * f.m, top, size.x - 2.f * f.w * f.m, size.y - 2.f * top};
}

sf::FloatRect DealSorterBorder(const sf::Vector2f& size, float handFraction)
{
    const CardFrame f = FrameOf(size, handFraction);
    if (size.x >= size.y)
        return {0.75f * size.x, size.y - f.c / 2.f, 0.25f * size.x, f.c / 2.f};
    return {size.x - f.w / 2.f, 0.75f * size.y, f.w / 2.f, 0.25f * size.y};
}

sf::FloatRect DealSizeHandleBorder(const sf::Vector2f& size, float handFraction)
{
    const CardFrame f = FrameOf(size, handFraction);
    if (f.w >= 10.f && f.c >= 10.f)
        return {f.w - 10.f, f.c - 10.f, size.x - 2.f * f.w + 20.f, size.y - 2.f * f.c + 20.f};
    // Cards smaller than the ring's margin would put the ring outside the
    // deal, and a deal as large as the desktop would put it beyond the desktop.
    const float left = std::max(0.f, f.w - 10.f);
    const float top = std::max(0.f, f.c - 10.f);
    const float right = std::min(size.x, size.x - f.w + 10.f);
    const float bottom = std::min(size.y, size.y - f.c + 10.f);
    return {left, top, right - left, bottom - top};
}

Deal::Deal(Table& table, unsigned deckIndex_, const sf::Font& font)
    : myTable(&table), deckIndex(deckIndex_),
      dealer(static_cast<unsigned>(table.decks.at(deckIndex_).dealer)), auction(*this, font),
      play(*this, font), handSorter(*this, font), sizeHandle(0.2f, cardAspect)
{
    hands.reserve(4);
    for (unsigned seat = 0; seat < 4; ++seat)
        hands.emplace_back(*this, seat);
    Check();
}

Deal::Deal(const Deal& other)
    : Box(other), myTable(other.myTable), deckIndex(other.deckIndex), dealer(other.dealer),
      hands(other.hands), auction(other.auction), play(other.play), handSorter(other.handSorter),
      sizeHandle(other.sizeHandle)
{
    Relink();
    Check();
}

Deal::Deal(Deal&& other)
    : Box(std::move(other)), myTable(other.myTable), deckIndex(other.deckIndex),
      dealer(other.dealer), hands(std::move(other.hands)), auction(std::move(other.auction)),
      play(std::move(other.play)), handSorter(std::move(other.handSorter)),
      sizeHandle(std::move(other.sizeHandle))
{
    Relink();
    Check();
}

Deal& Deal::operator=(const Deal& other)
{
    if (this != &other) {
        Deal copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Deal& Deal::operator=(Deal&& other)
{
    if (this != &other) {
        Box::operator=(std::move(other));
        myTable = other.myTable;
        deckIndex = other.deckIndex;
        dealer = other.dealer;
        hands = std::move(other.hands);
        auction = std::move(other.auction);
        play = std::move(other.play);
        handSorter = std::move(other.handSorter);
        sizeHandle = std::move(other.sizeHandle);
        Relink();
        Check();
    }
    return *this;
}

void Deal::Relink()
{
    for (Hand& h : hands) {
        h.myDeal = this;
        for (unsigned index : h.cardIndexes)
            GetCard(index).myHand = &h;
    }
    auction.myDeal = this;
    play.myDeal = this;
    handSorter.myDeal = this;
}

Card& Deal::GetCard(unsigned index) const
{
    return myTable->decks.at(deckIndex).cards.at(index);
}

int Deal::GetTrump() const
{
    for (auto c = auction.calls.rbegin(); c != auction.calls.rend(); ++c)
        if (c->level != 0)
            return c->strain;
    return 0;
}

int Deal::GetSeatToAct() const
{
    if (!auction.IsDone())
        return static_cast<int>((dealer + auction.calls.size()) % 4);
    return play.GetTurn();
}

void Deal::PlayCard(Card& card)
{
    Hand& hand = *card.myHand;
    std::vector<unsigned>& cardIndexes = hand.cardIndexes;
    const int value = card.value;
    const int suit = card.suit;
    unsigned x = 0;
    while (x < cardIndexes.size() && !GetCard(cardIndexes[x]).IsEqual(value, suit))
        ++x;
    VB_ASSERT(GetCard(cardIndexes.at(x)).IsEqual(value, suit));
    Check();
    play.PlayCard(hand.seat, cardIndexes[x]);
    Check();
    card.myHand = nullptr;
    cardIndexes.erase(cardIndexes.begin() + x);
}

bool Deal::IsAuctionShown() const
{
    if (play.tricks.empty())
        return true;
    return play.tricks.front().cardIndexes.at(static_cast<unsigned>(myTable->viewer)) == noCard;
}

void Deal::Check() const
{
    for (const Hand& h : hands) {
        VB_ASSERT(&h.getDeal() == this);
        h.Check();
    }
    VB_ASSERT(&auction.getDeal() == this);
    VB_ASSERT(&play.getDeal() == this);
    VB_ASSERT(&handSorter.getDeal() == this);
    auction.Check();
    play.Check();
    handSorter.Check();
}

Deal::Part Deal::PartOf(unsigned index, unsigned& seat) const
{
    const auto handCount = static_cast<unsigned>(hands.size());
    if (index < handCount) {
        seat = index;
        return PART_HAND;
    }
    index -= handCount;
    if (auction.IsDone()) {
        if (index == 0)
            return PART_PLAY;
        --index;
    }
    if (IsAuctionShown()) {
        if (index == 0)
            return PART_AUCTION;
        --index;
    }
    if (index == 0)
        return PART_SORTER;
    if (index == 1)
        return PART_HANDLE;
    AssertFail("0", __FILE__, __LINE__);
}

unsigned Deal::GetChildCount() const
{
    return static_cast<unsigned>(hands.size()) + (auction.IsDone() ? 1u : 0u) +
           (IsAuctionShown() ? 1u : 0u) + 2u;
}

Box& Deal::GetChild(unsigned index)
{
    unsigned seat = 0;
    switch (PartOf(index, seat)) {
    case PART_HAND:
        return hands.at(seat);
    case PART_PLAY:
        return play;
    case PART_AUCTION:
        return auction;
    case PART_SORTER:
        return handSorter;
    case PART_HANDLE:
        break;
    }
    return sizeHandle;
}

Region Deal::GetChildRegion(unsigned index, const sf::Vector2f& size) const
{
    const float d = GetHandFraction();
    unsigned seat = 0;
    sf::FloatRect border;
    switch (PartOf(index, seat)) {
    case PART_HAND:
        border = DealHandBorder((static_cast<int>(seat) - myTable->viewer + 6) % 4, size, d);
        break;
    case PART_PLAY:
    case PART_AUCTION:
        border = DealCentreBorder(size, d);
        break;
    case PART_SORTER:
        border = DealSorterBorder(size, d);
        break;
    case PART_HANDLE:
        border = DealSizeHandleBorder(size, d);
        break;
    }
    return Region(border, 0.f, 12);
}
