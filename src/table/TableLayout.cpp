/*
 * Divides the window among the table's parts in one pass, keeping nothing between calls. The next
 * deck's corner comes first, because it decides which side of the window the panel takes. The
 * playing area is what the panel leaves, the seat strips are cut from its edges, and the inner
 * rectangle is what remains inside them. Decks, bars and buttons are placed from these values, so
 * the steps depend on this order.
 */
#include "table/TableLayout.h"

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
    // The 6 puts a deck of the viewer's own at corner 2 once its state is 2 or more, and keeps the
    // sum positive for seats 0 to 3. State 0 adds two corners and state 1 adds one: dealer 1,
    // state 0, viewer 3 gives (1 + 6 - 3 + 2) % 4 = 2, bottom right.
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
    // Both sides are capped at the panel's thickness, so the next deck fits inside the panel. A
    // 1000 by 800 window with the default fractions has p = 200, hence dw = min(200, 250) = 200.
    const float dw = std::min(p, in.deckFraction * W);
    const float dh = std::min(p, in.deckFraction * H);
    t.deckSize = {dw, dh};

    const float X = t.isWide && !t.isPanelFar ? p : 0.f;
    const float Y = !t.isWide && !t.isPanelFar ? p : 0.f;
    const float Wt = t.isWide ? W - p : W;
    const float Ht = t.isWide ? H : H - p;
    t.playArea = {X, Y, Wt, Ht};
    // The shorter side sets one thickness for all four strips: 40 for an 800 by 800 area at 0.05.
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
        // The bar is centred on the deck's inner edge, and the clamp keeps it in the window when
        // that edge is less than 10 from the top.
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
        // The viewer's seat gives 6 % 4 = 2, the bottom strip; the seats after it follow clockwise
        // at the left, top and right.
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

    // Unlike the next deck, this one lies within the seat strips, so it shrinks when the inner
    // rectangle is smaller.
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

    t.undoButton = Region({X, Y + Ht - k, k, k}, 0.f, 12);
    t.redoButton = Region({X + Wt - k, Y + Ht - k, k, k}, 0.f, 12);
    t.analysisButton = Region({X, Y, k, k}, 0.f, 12);
    t.claimButton = Region({X + Wt - k, Y, k, k}, 0.f, 12);
    t.handsButton = Region({X + k, Y + Ht - k, k, k}, 0.f, 12);
    // The viewer's name is centred in the strip: its far end is clear.
    t.note = Region({IX + 0.75f * IW, Y + Ht - k, 0.25f * IW, k}, 0.f, 12);

    const float length = t.isWide ? H : W;
    const float e = t.isWide ? dh : dw;
    t.deckBarLimit = t.isDeckFar ? e / length : (length - e) / length;
    return t;
}
