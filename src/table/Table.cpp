#include "table/Table.h"

#include <algorithm>

namespace {

// The alignment code that pushes a box into corner 0..3 (clockwise from top left).
int CornerAlign(int corner)
{
    static const int codes[4] = {0, 2, 8, 6};
    return codes[corner];
}

// A deck lying in a corner is turned towards the middle of the table.
float CornerAngle(int corner)
{
    return corner % 2 == 1 ? 45.f : -45.f;
}

bool IsLeftCorner(int corner)
{
    return corner == 0 || corner == 3;
}

bool IsTopCorner(int corner)
{
    return corner == 0 || corner == 1;
}

} // namespace

int DeckCorner(int dealer, int state, int viewer)
{
    return (dealer + 6 - viewer + std::max(0, 2 - state)) % 4;
}

TableLayout LayOutTable(const TableLayoutInput& in)
{
    TableLayout t;
    const float W = in.size.x;
    const float H = in.size.y;
    t.nextCorner = DeckCorner(in.nextDealer, in.nextState, in.viewer);
    t.currentCorner = DeckCorner(in.currentDealer, in.currentState, in.viewer);
    const int P = t.nextCorner;
    const int Q = t.currentCorner;
    t.isWide = W >= H;
    const bool isRight = P == 1 || P == 2;
    const bool isBottom = P == 2 || P == 3;
    t.isPanelFar = t.isWide ? isRight : isBottom;
    t.isDeckFar = t.isWide ? isBottom : isRight;
    const float p = t.panel = in.sideFraction * (t.isWide ? W : H);
    const float dw = std::min(p, in.deckFraction * W);
    const float dh = std::min(p, in.deckFraction * H);
    t.deckSize = {dw, dh};

    const float X = t.isWide && !t.isPanelFar ? p : 0.f;
    const float Y = !t.isWide && !t.isPanelFar ? p : 0.f;
    const float Wt = t.isWide ? W - p : W;
    const float Ht = t.isWide ? H : H - p;
    t.playArea = {X, Y, Wt, Ht};
    const float k = t.strip = in.seatFraction * std::min(Wt, Ht);
    const float IX = X + k;
    const float IY = Y + k;
    const float IW = Wt - 2.f * k;
    const float IH = Ht - 2.f * k;
    t.inner = {IX, IY, IW, IH};

    const float panelLeft = t.isPanelFar ? W - p : 0.f;
    const float panelTop = t.isPanelFar ? H - p : 0.f;
    if (t.isWide) {
        t.score = Region({panelLeft, t.isDeckFar ? 0.f : dh, p, H - dh}, 0.f, 12);
        t.deckBar = Region(
            {panelLeft, std::max(0.f, t.isDeckFar ? H - dh - 10.f : dh - 10.f), p, 20.f}, 0.f, 12);
        t.sideBar =
            Region({std::max(0.f, t.isPanelFar ? W - p - 10.f : p - 10.f), 0.f, 20.f, H}, 0.f, 12);
    } else {
        t.score = Region({t.isDeckFar ? 0.f : dw, panelTop, W - dw, p}, 0.f, 12);
        t.deckBar = Region(
            {std::max(0.f, t.isDeckFar ? W - dw - 10.f : dw - 10.f), panelTop, 20.f, p}, 0.f, 12);
        t.sideBar =
            Region({0.f, std::max(0.f, t.isPanelFar ? H - p - 10.f : p - 10.f), W, 20.f}, 0.f, 12);
    }

    for (int seat = 0; seat < 4; ++seat) {
        sf::FloatRect border;
        switch ((seat - in.viewer + 6) % 4) {
        case 0:
            border = {IX, Y, IW, k};
            break;
        case 1:
            border = {X + Wt - k, IY, k, IH};
            break;
        case 2:
            border = {IX, Y + Ht - k, IW, k};
            break;
        default:
            border = {X, IY, k, IH};
            break;
        }
        t.seats[seat] = Region(border, 0.f, 4);
    }

    const float w = std::min(dw, IW);
    const float h = std::min(dh, IH);
    t.currentDeck =
        Region({IsLeftCorner(Q) ? IX : IX + IW - w, IsTopCorner(Q) ? IY : IY + IH - h, w, h},
               CornerAngle(Q), CornerAlign(Q));
    t.nextDeck = Region({IsLeftCorner(P) ? 0.f : W - dw, IsTopCorner(P) ? 0.f : H - dh, dw, dh},
                        CornerAngle(P), CornerAlign(P));

    const float L = std::max(0.f, IX - 10.f);
    const float T = std::max(0.f, IY - 10.f);
    t.seatDonut =
        Region({L, T, std::min(IW + 20.f, X + Wt - L), std::min(IH + 20.f, Y + Ht - T)}, 0.f, 12);

    const float length = t.isWide ? H : W;
    const float e = t.isWide ? dh : dw;
    t.deckBarLimit = t.isDeckFar ? e / length : (length - e) / length;
    return t;
}

Table::Table(const sf::Font& font_)
    : font(&font_), score(*this, font_), sideBar(0.2f, true, false), deckBar(0.25f, true, true),
      seatDonut(0.05f, 1.f)
{
    for (int seat = 0; seat < 4; ++seat)
        players.emplace_back(*this, font_, seat, "", "");
    styles = {CardStyle{4, 3, 1, 2}, CardStyle{2, 3, 1, 2}};
    decks.reserve(decksPerTable);
    decks.emplace_back(this, &font_, 0, styles[0]);
    decks.emplace_back(this, &font_, 1, styles[1]);
    LogLine("viewer=" + seatNames.at(static_cast<unsigned>(viewer)));
    VB_ASSERT(decks.size() == decksPerTable);

    static const char* const names[4] = {"Tovin", "Marisande", "Quell", "Dabri"};
    static const char* const pictures[4] = {"KD", "QD", "JD", "JC"};
    for (unsigned seat = 0; seat < 4; ++seat) {
        Player& p = players[seat];
        if (p.name != names[seat]) {
            p.name = names[seat];
            p.nameBox.SetString(p.MakeLabel());
            p.nameBox.ResetRegion();
            p.ResetRegion();
        }
        p.picture.name = pictures[seat];
        p.picture.Load();
        p.picture.ResetRegion();
        p.ResetRegion();
    }
    CreateDeck(font_, false);
    CreateDeck(font_, true);
}

Deck& Table::DeckAt(bool isNext)
{
    return decks.at(decks.size() - 2 + (isNext ? 1 : 0));
}

void Table::CreateDeck(const sf::Font& deckFont, bool isNext)
{
    DeckAt(isNext).SetState(STATE_CREATED, &deckFont);
    ShuffleDeck(isNext);
}

void Table::ShuffleDeck(bool isNext)
{
    DeckAt(isNext).SetState(STATE_SHUFFLED);
    if (isNext)
        ResetRegion();
    else
        CutDeck(false);
}

void Table::CutDeck(bool finishFirst)
{
    if (finishFirst)
        FinishDeal();
    CurrentDeck().SetState(STATE_REQUESTED_CUT);
    CurrentDeck().SetState(STATE_ACCEPTED_CUT);
    DealDeck();
}

void Table::FinishDeal()
{
    // A step may append a deck, so the current deck is asked anew each time.
    if (CurrentDeck().state == STATE_CREATED)
        ShuffleDeck(false);
    if (CurrentDeck().state <= STATE_SHUFFLED)
        CutDeck(false);
    if (CurrentDeck().state <= STATE_REQUESTED_CUT) {
        CurrentDeck().SetState(STATE_ACCEPTED_CUT);
        DealDeck();
    }
    if (CurrentDeck().state <= STATE_ACCEPTED_CUT)
        DealDeck();
    if (CurrentDeck().state <= STATE_DEALT)
        EndAuction();
    if (CurrentDeck().state <= STATE_BID)
        EndPlay();
}

void Table::DealDeck()
{
    CurrentDeck().SetState(STATE_DEALT);
    Check();
    deals.emplace_back(*this, static_cast<unsigned>(decks.size() - 2), *font);
    Deal& deal = deals.back();
    for (Hand& hand : deal.hands) {
        for (unsigned index : hand.cardIndexes) {
            Card& card = deal.GetCard(index);
            if (!card.faceUp) {
                card.faceUp = true;
                card.Unhighlight();
                card.ResetRegion();
            }
        }
    }
    if (deals.size() >= 2) {
        const Deal& previous = deals[deals.size() - 2];
        Auction& auction = deal.auction;
        const Auction& before = previous.auction;
        if (auction.IsDone() == before.IsDone()) {
            bool isChanged = false;
            for (ResizeBar* bar : {&auction.heightBar, &auction.widthBar}) {
                const ResizeBar& old =
                    bar == &auction.heightBar ? before.heightBar : before.widthBar;
                if (bar->fract != old.fract) {
                    bar->fract = bar->savedFract = old.fract;
                    isChanged = true;
                }
            }
            if (isChanged)
                auction.ResetRegion();
        } else {
            const float value = auction.IsDone() ? 0.5f : 1.f;
            for (ResizeBar* bar : {&auction.heightBar, &auction.widthBar})
                bar->fract = bar->savedFract = value;
        }
        const float fraction = previous.sizeHandle.fract;
        const bool isSizeChanged = deal.sizeHandle.fract != fraction;
        if (isSizeChanged)
            deal.sizeHandle.fract = deal.sizeHandle.savedFract = fraction;
        if (deal.handSorter.order != previous.handSorter.order) {
            deal.handSorter.order = previous.handSorter.order;
            deal.handSorter.Rebuild();
            deal.ResetRegion();
        } else if (isSizeChanged) {
            deal.ResetRegion();
        }
    }
    score.Rebuild();
    ResetRegion();
    Check();
}

void Table::EndAuction()
{
    CurrentDeck().SetState(STATE_BID);
    score.Rebuild();
    if (CurrentDeal().auction.IsPassedOut())
        EndPlay();
    else
        ResetRegion();
}

void Table::EndPlay()
{
    CurrentDeck().SetState(STATE_PLAYED);
    // The deck and its deal leave the table's parts with the next deck
    // appended: their last check at the table's pace.
    Check();
    const auto n = static_cast<unsigned>(decks.size());
    const int dealer = (NextDeck().dealer + 1) % 4;
    decks.emplace_back(this, font, dealer, styles.at((n + 1) % 2));
    score.RecordDeal(CurrentDeal());
    if (CurrentDeck().state == STATE_CREATED)
        ShuffleDeck(false);
    ShuffleDeck(true);
    ResetRegion();
}

void Table::Check() const
{
    CheckFrom(FinishedCount());
}

void Table::CheckAll() const
{
    CheckFrom(0);
    for (std::size_t k = 0; k < FinishedCount(); ++k)
        VB_ASSERT(decks[k].state == STATE_PLAYED);
}

namespace {

template <class T, class Visit>
void ForEachFrom(const std::vector<T>& items, std::size_t first, Visit visit)
{
    for (std::size_t k = first; k < items.size(); ++k)
        visit(items[k]);
}

} // namespace

void Table::CheckFrom(std::size_t first) const
{
    for (const Player& p : players)
        VB_ASSERT(&p.getTable() == this);
    // The lambdas' parameters carry the names the messages use.
    ForEachFrom(decks, first, [this](const Deck& d) { VB_ASSERT(&d.getTable() == this); });
    ForEachFrom(deals, first, [this](const Deal& d) { VB_ASSERT(&d.getTable() == this); });
    ForEachFrom(decks, first, [](const Deck& d) { d.Check(); });
    ForEachFrom(deals, first, [](const Deal& d) { d.Check(); });
    Box::Check();
}

TableLayoutInput Table::GetLayoutInput(const sf::Vector2f& size) const
{
    TableLayoutInput in;
    in.size = size;
    in.sideFraction = sideBar.fract;
    in.deckFraction = deckBar.fract;
    in.seatFraction = seatDonut.fract;
    in.viewer = viewer;
    const Deck& current = CurrentDeck();
    const Deck& next = NextDeck();
    in.currentDealer = current.dealer;
    in.currentState = current.state;
    in.nextDealer = next.dealer;
    in.nextState = next.state;
    return in;
}

unsigned Table::DeckIndexOfChild(unsigned index, bool& isDeal) const
{
    const auto j = static_cast<unsigned>(index + decks.size() - players.size() - 3);
    isDeal = j < deals.size() && decks.at(j).state >= STATE_DEALT;
    return j;
}

Box& Table::GetChild(unsigned index)
{
    switch (index) {
    case 0:
        return score;
    case 1:
    case 2:
    case 3:
    case 4:
        return players.at(index - 1);
    case 5:
    case 6: {
        bool isDeal = false;
        const unsigned j = DeckIndexOfChild(index, isDeal);
        if (isDeal)
            return deals.at(j);
        return decks.at(j);
    }
    case 7:
        return deckBar;
    case 8:
        return sideBar;
    case 9:
        return seatDonut;
    default:
        AssertFail("0", __FILE__, __LINE__);
    }
}

Region Table::GetChildRegion(unsigned index, const sf::Vector2f& size) const
{
    const TableLayout t = LayOutTable(GetLayoutInput(size));
    sideBar.isReversed = t.isPanelFar;
    deckBar.isReversed = t.isDeckFar;
    switch (index) {
    case 0:
        return t.score;
    case 1:
    case 2:
    case 3:
    case 4:
        return t.seats[index - 1];
    case 5:
    case 6: {
        bool isDeal = false;
        const unsigned d = DeckIndexOfChild(index, isDeal);
        if (isDeal) {
            VB_ASSERT(d == decks.size() - 2);
            return Region(t.inner, 0.f, 12);
        }
        return index == 5 ? t.currentDeck : t.nextDeck;
    }
    case 7:
        if (deckBar.fract > t.deckBarLimit)
            deckBar.fract = deckBar.savedFract = t.deckBarLimit;
        return t.deckBar;
    case 8:
        return t.sideBar;
    case 9:
        return t.seatDonut;
    default:
        AssertFail("0", __FILE__, __LINE__);
    }
}
