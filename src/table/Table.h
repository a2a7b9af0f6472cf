#pragma once
// The root of the box tree and the owner of the game: four seats, every deck
// and deal made, the score sheet, and three handles that share the window
// between the playing area, the waiting deck and the score sheet. The table
// runs the procedure of rubber bridge with two packs: while one deck is dealt,
// bid and played, the other waits shuffled beside the table.

#include "cards/CardStyle.h"
#include "deal/Deal.h"
#include "deal/Score.h"
#include "shapes/ShapeBox.h"
#include "table/Deck.h"
#include "text/SpriteBox.h"
#include "text/TextBox.h"

#include <SFML/Graphics/Font.hpp>

#include <cstddef>
#include <string>
#include <vector>

class Table;

// ---- Who acts, and where the parts go: plain arithmetic ----

// Whether `seat` is to act. The current deck (dealer, state) names the seat
// that shuffles, asks for the cut, cuts or deals; once it is dealt,
// `dealSeatToAct` (the deal's seat to act) counts. A fresh waiting deck is
// shuffled by its dealer's left-hand neighbour.
bool SeatIsActive(int seat, int currentDealer, int currentState, int nextDealer, int nextState,
                  int dealSeatToAct);

// A player strip's parts: 0 the name, 1 the picture, 2 the spacer, 3 the turn
// dot. `turn` is (seat - viewer + 4) mod 4: odd turns give a vertical strip.
Region PlayerPartRegion(unsigned index, const sf::Vector2f& size, int turn, bool isActive);

// The corner (0 top left, clockwise) where a deck of `dealer` in `state` lies,
// seen by `viewer`.
int DeckCorner(int dealer, int state, int viewer);

// What the table's layout reads from the table.
struct TableLayoutInput {
    sf::Vector2f size;
    float sideFraction = 0.2f;  // the side panel's share of the window
    float deckFraction = 0.25f; // the waiting deck's share of the window along the panel
    float seatFraction = 0.05f; // the seat strips' share of the playing area
    int viewer = 3;
    int currentDealer = 0;
    int currentState = 0;
    int nextDealer = 1;
    int nextState = 0;
};

// Where every part of the table goes.
struct TableLayout {
    int nextCorner = 0;    // P
    int currentCorner = 0; // Q
    bool isWide = true;
    bool isPanelFar = false; // right (wide) or bottom (tall)
    bool isDeckFar = false;  // bottom (wide) or right end (tall) of the panel
    float panel = 0.f;       // panel thickness p
    sf::Vector2f deckSize;   // dw, dh
    float strip = 0.f;       // seat strip thickness k
    sf::FloatRect playArea;  // X, Y, Wt, Ht
    sf::FloatRect inner;     // IX, IY, IW, IH: where a deal goes
    Region score;
    Region seats[4];    // by seat
    Region currentDeck; // while not dealt
    Region nextDeck;
    Region deckBar;
    Region sideBar;
    Region seatDonut;
    float deckBarLimit = 1.f; // the largest deck fraction the panel allows
};

TableLayout LayOutTable(const TableLayoutInput& in);

// ---- Player ----

// The strip that stands for one seat: picture, name and seat, and a green dot
// while the seat is to act. Takes no input.
class Player : public Box {
public:
    Player(Table& table, const sf::Font& font, int seat, std::string name, std::string pictureName);

    Table& getTable() const { return *myTable; }
    // "Name-Seat", or the seat name alone without a name.
    std::string MakeLabel() const;
    // Whether this seat is the one to act now, read from the table.
    bool IsActive() const;

    // The dot only while active.
    unsigned GetChildCount() const override { return IsActive() ? 4u : 3u; }
    Box& GetChild(unsigned index) override;
    Region GetChildRegion(unsigned index, const sf::Vector2f& size) const override;

    Table* myTable; // not owned
    int seat;
    std::string name;
    AutoTextBox nameBox;
    PictureBox picture;
    TransparentBox spacer;
    CircleBox turnDot;
};

// ---- Table ----

constexpr unsigned decksPerTable = 2;

class Table : public MainBox {
public:
    explicit Table(const sf::Font& font);
    // Players, decks and deals point at their table: it stays where it is.
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    ~Table() override = default;

    // Procedure steps; `isNext` picks the next deck, else the current one.
    void CreateDeck(const sf::Font& deckFont, bool isNext);
    void ShuffleDeck(bool isNext);
    // Requests, accepts the cut of the current deck and deals it; with
    // finishFirst the deal in progress is ended first.
    void CutDeck(bool finishFirst);
    // Brings the current deck to STATE_PLAYED through every step it has not taken.
    void FinishDeal();
    void DealDeck();
    void EndAuction();
    void EndPlay();

    // The second to last deck, the last deck, the last deal (range-tested).
    const Deck& CurrentDeck() const { return decks.at(decks.size() - 2); }
    const Deck& NextDeck() const { return decks.at(decks.size() - 1); }
    const Deal& CurrentDeal() const { return deals.at(deals.size() - 1); }
    Deck& CurrentDeck() { return decks.at(decks.size() - 2); }
    Deck& NextDeck() { return decks.at(decks.size() - 1); }
    Deal& CurrentDeal() { return deals.at(deals.size() - 1); }

    // The table's links to its players, decks and deals and their own
    // checks, run before every event and every frame. A deck and deal that
    // have been played out are no longer parts of the table: nothing reaches
    // them but the score and the Home command. They are checked once when
    // they finish and again by their own copy whenever the lists grow, so
    // this check passes them by and costs the same after deal 500 as after
    // deal 1.
    void Check() const;
    // The same check over every deck and deal ever made.
    void CheckAll() const;
    // How many decks (and as many deals) from the front of the lists are
    // played out: all but the current and the next deck.
    std::size_t FinishedCount() const { return decks.size() - decksPerTable; }

    // What the layout reads, for the table's present size.
    TableLayoutInput GetLayoutInput(const sf::Vector2f& size) const;

    unsigned GetChildCount() const override { return 6 + static_cast<unsigned>(players.size()); }
    // 0 score, 1-4 players, 5 current deck or its deal, 6 next deck,
    // 7 deckBar, 8 sideBar, 9 seatDonut.
    Box& GetChild(unsigned index) override;
    // Also points the two bars the right way and keeps the deck fraction
    // within what the panel allows.
    Region GetChildRegion(unsigned index, const sf::Vector2f& size) const override;

    const sf::Font* font;
    std::vector<Player> players; // by seat
    std::vector<CardStyle> styles;
    std::vector<Deck> decks; // every deck made; never shrinks
    std::vector<Deal> deals; // deals[k] was dealt from decks[k]
    Score score;
    // The layout points the bars' direction at the panel and the deck.
    mutable ResizeBar sideBar;
    mutable ResizeBar deckBar;
    ResizeDonut seatDonut;
    int viewer = 3;

private:
    Deck& DeckAt(bool isNext);
    // The deck index behind child 5 or 6, and whether its deal stands in for it.
    unsigned DeckIndexOfChild(unsigned index, bool& isDeal) const;
    // Check() from deck and deal `first` on.
    void CheckFrom(std::size_t first) const;
};
