/*
 * Keeps the widgets of one deal in step with the game's record and lays them out. Gestures change
 * nothing here: RequestCall and PlayCard send commands to the sink, and the outcome comes back
 * through Show, which adds the calls and cards the record has beyond those on screen. Show can
 * only go forward, so CanShow must hold first. A card's player is this deal while a hand holds it
 * and is cleared when it is played; MayPlay, Check and the destructor rely on that. ShowFaces
 * decides which hands lie open, and PartOf fixes the order of the children, whose number changes
 * with the phase.
 */
#include "deal/Deal.h"

#include <algorithm>

namespace {

struct CardFrame {
    float c; // card height
    float w; // card width
    float m; // margin factor
};

// The card height is the smaller of what width and height allow. For 1000 x 800 and 0.2 that is
// min(311, 160) = 160, so the width is about 103. The factor m is 0.22 / 0.2 = 1.1, a margin of 2%
// of the deal's height here. handFraction must not be 0, as m divides by it.
CardFrame FrameOf(const sf::Vector2f& size, float handFraction)
{
    const float c = std::min(size.x * handFraction * cardAspect, size.y * handFraction);
    return {c, c / cardAspect, (handFraction + 0.02f) / handFraction};
}

} // namespace

// In a wide deal the side hands take the full height and the top and bottom hands fit between
// them; in a narrow one it is the other way round. For 1000 x 800 and 0.2 the bottom strip starts
// at 113 and would be 774 wide, but the sorter begins at 750, so its width becomes 637. The right
// strip is cut from 800 to 720 high.
sf::FloatRect DealHandBorder(int screenPos, const sf::Vector2f& size, float handFraction)
{
    const CardFrame f = FrameOf(size, handFraction);
    const bool isWide = size.x * cardAspect >= size.y;
    sf::FloatRect strip;
    if (screenPos % 2 == 0) {
        const float left = isWide ? f.w * f.m : 0.f;
        const float width = size.x - (isWide ? 2.f * f.w * f.m : 0.f);
        strip = {left, screenPos == 2 ? size.y - f.c : 0.f, width, f.c};
    } else {
        const float top = isWide ? 0.f : f.c * f.m;
        const float height = size.y - (isWide ? 0.f : 2.f * f.c * f.m);
        strip = {screenPos == 1 ? size.x - f.w : 0.f, top, f.w, height};
    }
    // The sorter sits in the bottom right corner: a strip that reaches it
    // ends before it, so that it covers none of the hand's cards.
    const sf::FloatRect sorter = DealSorterBorder(size, handFraction);
    if (strip.intersects(sorter)) {
        if (screenPos % 2 == 0)
            strip.width = std::max(0.f, sorter.left - strip.left);
        else
            strip.height = std::max(0.f, sorter.top - strip.top);
    }
    return strip;
}

sf::FloatRect DealCentreBorder(const sf::Vector2f& size, float handFraction)
{
    const CardFrame f = FrameOf(size, handFraction);
    // This reduces to c + 0.02 * w / handFraction, which makes the gap above and below the centre
    // equal to the gap at its sides. With c = 160, w = 103 and 0.2, top is about 170 and left
    // about 113, both 10 beyond the cards.
    const float top = f.c * f.m - (f.c - f.w) * 0.02f / handFraction;
    return {f.w * f.m, top, size.x - 2.f * f.w * f.m, size.y - 2.f * top};
}

// The sorter takes the last quarter of the longer side and is half a card thick: 250 x 80 at (750,
// 720) for a deal of 1000 x 800 with cards 160 high.
sf::FloatRect DealSorterBorder(const sf::Vector2f& size, float handFraction)
{
    const CardFrame f = FrameOf(size, handFraction);
    if (size.x >= size.y)
        return {0.75f * size.x, size.y - f.c / 2.f, 0.25f * size.x, f.c / 2.f};
    return {size.x - f.w / 2.f, 0.75f * size.y, f.w / 2.f, 0.25f * size.y};
}

// The ring's outer edge lies 10 units outside the inner edges of the hands, over the cards. With
// cards 6 wide, left would be -4 and right size.x + 4; the clamps below bring them to 0 and
// size.x.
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

Deal::Deal(const DealRecord& record, std::vector<Card>& cards_, const sf::Font& font,
           const Game& game_, CommandSink& sink_, int viewer_, const DealView& view)
    : game(&game_), sink(&sink_), cards(&cards_), viewer(viewer_), board(record.board),
      dealer(static_cast<unsigned>(record.dealer)), auction(*this, font), play(*this, font),
      handSorter(*this, font), sizeHandle(0.2f, cardAspect)
{
    // The bars for the bidding go in first, even for a record whose auction is over; those for the
    // play follow after Show.
    const bool isDone = false;
    for (unsigned k = 0; k < 2; ++k) {
        ResizeBar& bar = k == 0 ? auction.heightBar : auction.widthBar;
        bar.fract = bar.savedFract = view.bars[isDone][k];
    }
    sizeHandle.fract = sizeHandle.savedFract = view.handFraction;
    if (handSorter.order != view.order || handSorter.descending != view.descending) {
        handSorter.order = view.order;
        handSorter.descending = view.descending;
        handSorter.Rebuild();
    }
    // Dealt face up before the hands sort, which puts face-up cards first:
    // a deal shown again after an undo finds cards turned down in its hands
    // (private hands, tricks turned over) and sorts them as dealt.
    for (unsigned index = 0; index < cardsPerDeck; ++index) {
        Card& card = GetCard(index);
        if (!card.faceUp) {
            card.faceUp = true;
            card.Unhighlight();
            card.ResetRegion();
        }
    }
    // With room for all four reserved, adding a hand does not move the ones already built.
    hands.reserve(4);
    for (unsigned seat = 0; seat < 4; ++seat)
        hands.emplace_back(*this, seat);
    for (Hand& hand : hands) {
        for (unsigned index : hand.cardIndexes) {
            Card& card = GetCard(index);
            // Deck index 13 * seat + k is the seat's card k as dealt: index 30 must be card 4 of
            // seat 2. A deck in another order stops the program here.
            VB_ASSERT(MakeCardId(card.value, card.suit) ==
                      record.hands[hand.seat][index % cardsPerHand]);
            card.player = this;
        }
    }
    Show(record);
    // The call that ends the bidding sets the bars to 0.5 inside Show, so the players' own
    // fractions for the play must be written after it.
    if (auction.IsDone()) {
        for (unsigned k = 0; k < 2; ++k) {
            ResizeBar& bar = k == 0 ? auction.heightBar : auction.widthBar;
            bar.fract = bar.savedFract = view.bars[1][k];
        }
    }
    Check();
}

Deal::~Deal()
{
    // The deck outlives the deal. A card that already names another player is left alone, so
    // clearing does not undo a newer deal's claim on it.
    for (Card& card : *cards)
        if (card.player == this)
            card.player = nullptr;
}

Card& Deal::GetCard(unsigned index) const
{
    return cards->at(index);
}

unsigned Deal::IndexOf(CardId id) const
{
    for (unsigned k = 0; k < cardsPerDeck; ++k) {
        const Card& card = cards->at(k);
        if (MakeCardId(card.value, card.suit) == id)
            return k;
    }
    AssertFail("0", __FILE__, __LINE__);
}

const DealRecord& Deal::GetRecord() const
{
    // The record is looked up anew on each call, so the deal holds no pointer to it that a change
    // of the evening could leave stale.
    const DealRecord* record = DealInProgress(game->GetEvening());
    VB_ASSERT(record != nullptr && record->board == board);
    return *record;
}

int Deal::GetSeatToAct() const
{
    return SeatToAct(GetRecord());
}

// A trick stores its cards by seat, so the order of play is recovered by counting from the leader:
// with leader 2, the third card is at seat (2 + 2) % 4 = 0. CanShow compares the result with
// record.played position by position, and Show takes its size as the place to go on from.
std::vector<unsigned> Deal::PlayedIndexes() const
{
    std::vector<unsigned> indexes;
    for (const Trick& trick : play.tricks)
        for (unsigned k = 0; k < trick.GetCardCount(); ++k)
            indexes.push_back(trick.cardIndexes.at((static_cast<unsigned>(trick.leader) + k) % 4));
    return indexes;
}

// The test is for a prefix: what is on screen may be shorter than the record but not longer or
// different. A record that has lost calls or cards, as after an undo, therefore fails and cannot
// be given to Show.
bool Deal::CanShow(const DealRecord& record) const
{
    if (record.board != board || record.dealer != static_cast<int>(dealer))
        return false;
    // The deck's cards in pack order are the hands as dealt.
    for (unsigned seat = 0; seat < 4; ++seat)
        for (unsigned k = 0; k < cardsPerHand; ++k) {
            const Card& card = GetCard(seat * cardsPerHand + k);
            if (MakeCardId(card.value, card.suit) != record.hands[seat][k])
                return false;
        }
    const std::vector<Call>& calls = auction.calls;
    if (calls.size() > record.calls.size())
        return false;
    for (std::size_t k = 0; k < calls.size(); ++k)
        if (CallCode(calls[k].level, calls[k].strain) != record.calls[k])
            return false;
    const std::vector<unsigned> played = PlayedIndexes();
    if (played.size() > record.played.size())
        return false;
    for (std::size_t k = 0; k < played.size(); ++k) {
        const Card& card = GetCard(played[k]);
        if (MakeCardId(card.value, card.suit) != record.played[k])
            return false;
    }
    return true;
}

bool Deal::Show(const DealRecord& record)
{
    VB_ASSERT(CanShow(record));
    // Read before any call is added: the end of the bidding brings in the play as a new child,
    // which the result must report.
    const bool wasDone = auction.IsDone();
    for (std::size_t k = auction.calls.size(); k < record.calls.size(); ++k)
        auction.AddCall(record.calls[k].level, record.calls[k].strain);
    const std::size_t shownCards = PlayedIndexes().size();
    bool isChanged = shownCards < record.played.size();
    if (isChanged) {
        const std::vector<TrickRecord> tricks = TricksOf(record);
        // Cards are counted through the whole play, four to a trick, so card k = 9 belongs to
        // trick 2. The tricks come from the full record, which already includes the cards being
        // added.
        for (std::size_t k = shownCards; k < record.played.size(); ++k)
            ShowCard(record, tricks.at(k / cardsPerTrick), record.played[k]);
    }
    if (play.ShowTricksWon(TricksWon(record)))
        isChanged = true;
    return isChanged || wasDone != auction.IsDone();
}

void Deal::ShowCard(const DealRecord& record, const TrickRecord& trick, CardId id)
{
    const int seat = HolderOf(record, id);
    std::vector<unsigned>& cardIndexes = hands.at(static_cast<unsigned>(seat)).cardIndexes;
    const unsigned index = IndexOf(id);
    const auto at = std::find(cardIndexes.begin(), cardIndexes.end(), index);
    VB_ASSERT(at != cardIndexes.end());
    // The card leaves the hand before the trick takes it: a trick checks
    // that none of its cards is still held.
    Card& card = GetCard(index);
    card.player = nullptr;
    cardIndexes.erase(at);
    // Played from a hand lying face down, it is faced for everyone.
    if (!card.faceUp) {
        card.faceUp = true;
        card.Unhighlight();
        card.ResetRegion();
    }
    play.PlayCard(static_cast<unsigned>(seat), index, trick);
    Check();
}

// Writes the pair of bars of the present phase alone; the other phase's pair in `view` stays as it
// was.
void Deal::KeepView(DealView& view) const
{
    const bool isDone = auction.IsDone();
    view.bars[isDone][0] = auction.heightBar.fract;
    view.bars[isDone][1] = auction.widthBar.fract;
    view.handFraction = sizeHandle.fract;
    view.order = handSorter.order;
    view.descending = handSorter.descending;
}

bool Deal::ShowPrivacy(bool isPrivate_, bool isClaimPending_)
{
    isPrivate = isPrivate_;
    isClaimPending = isClaimPending_;
    return ShowFaces();
}

// Works out the faces twice: `lying` is how the hands lie for the table, `faces` adds the hand
// being held up. isHidden follows `lying`, so a held hand still counts as hidden; taken from
// `faces`, it would make MayHold refuse the very hand being held. Without a record of this deal in
// progress nothing is turned.
bool Deal::ShowFaces()
{
    const DealRecord* record = DealInProgress(game->GetEvening());
    if (record == nullptr || record->board != board)
        return false;
    HandsShown shown;
    shown.isPrivate = isPrivate;
    shown.isClaimPending = isClaimPending;
    shown.robots = game->GetEvening().robots;
    const std::array<bool, 4> lying = FaceUpHands(*record, shown);
    // A hold counts for the seat that HoldingSeat names and for no other, and not at all on the
    // open table, where the seat stays noSeat.
    const int holder = isPrivate ? HoldingSeat(*record, false) : noSeat;
    if (holder != noSeat && hands.at(static_cast<unsigned>(holder)).IsHeld())
        shown.heldSeat = holder;
    const std::array<bool, 4> faces = shown.heldSeat == noSeat ? lying : FaceUpHands(*record, shown);
    bool isTurned = false;
    for (Hand& hand : hands) {
        hand.isHidden = !lying[hand.seat];
        for (unsigned index : hand.cardIndexes) {
            Card& card = GetCard(index);
            // Cards already the right way up are skipped, which leaves their highlight and layout
            // alone.
            if (card.faceUp == faces[hand.seat])
                continue;
            card.faceUp = faces[hand.seat];
            card.Unhighlight();
            card.ResetRegion();
            isTurned = true;
        }
    }
    return isTurned;
}

// Relies on isHidden as the last ShowFaces left it, while the holding seat is read from the record
// at the moment of asking.
bool Deal::MayHold(unsigned seat) const
{
    const DealRecord* record = DealInProgress(game->GetEvening());
    return isPrivate && record != nullptr && record->board == board &&
           hands.at(seat).isHidden && HoldingSeat(*record, false) == static_cast<int>(seat);
}

void Deal::RequestCall(int level, int strain)
{
    Command command;
    command.kind = CMD_CALL;
    command.call = CallCode(level, strain);
    sink->Send(command);
}

// A card already played has no player and is refused before the record is asked. The board test
// keeps a deal still on screen from acting on the record of another one.
bool Deal::MayPlay(const Card& card) const
{
    const DealRecord* current = DealInProgress(game->GetEvening());
    return card.player == this && current != nullptr && current->board == board &&
           CanPlay(*current, MakeCardId(card.value, card.suit));
}

void Deal::PlayCard(const Card& card)
{
    Command command;
    command.kind = CMD_CARD;
    command.card = MakeCardId(card.value, card.suit);
    sink->Send(command);
}

// The flag is kept even when it changes nothing yet, as during the bidding, when the auction is on
// screen anyway. The result compares what is shown, not the flag, so such a hold asks for no new
// layout.
bool Deal::HoldAuction(bool isHeld)
{
    const bool wasShown = IsAuctionShown();
    isAuctionHeld = isHeld;
    return wasShown != IsAuctionShown();
}

bool Deal::IsAuctionShown() const
{
    if (isAuctionHeld && auction.IsDone())
        return true;
    if (play.tricks.empty())
        return true;
    // The first trick alone decides: the viewer's place in it is noCard until the viewer has
    // played, and stays filled through the later tricks.
    return play.tricks.front().cardIndexes.at(static_cast<unsigned>(viewer)) == noCard;
}

// Run at the end of construction and after every card shown. It requires each card in a hand to
// name this deal, so code that moves a card must update the hand and the card's player together.
void Deal::Check() const
{
    for (const Hand& h : hands) {
        VB_ASSERT(&h.getDeal() == this);
        for (unsigned index : h.cardIndexes)
            VB_ASSERT(GetCard(index).player == this);
        h.Check();
    }
    VB_ASSERT(&auction.getDeal() == this);
    VB_ASSERT(&play.getDeal() == this);
    VB_ASSERT(&handSorter.getDeal() == this);
    auction.Check();
    play.Check();
    handSorter.Check();
}

// Walks the children in order and skips the absent ones. While bidding, 4 is the auction, 5 the
// sorter and 6 the handle. Once bidding is done and the auction still shows, 4 is the play, 5 the
// auction, 6 the sorter and 7 the handle. `seat` is written for a hand only.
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

// Must count by the same conditions as PartOf, or an index in range would reach its AssertFail or
// a part would be left out. The final 2 stands for the sorter and the handle.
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
        // Adding 6 is the 2 of the screen position plus 4 to keep the remainder from going
        // negative: seat 0 seen by viewer 3 gives 3 % 4 = 3, the left. The viewer's own seat gives
        // 6 % 4 = 2, the bottom.
        border = DealHandBorder((static_cast<int>(seat) - viewer + 6) % 4, size, d);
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
