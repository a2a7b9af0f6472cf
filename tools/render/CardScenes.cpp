// Card faces and deck piles: every face and both table backs in one sheet, a
// few faces large enough to judge the pips, and the deck pile in every state
// at the three angles a deck lies at, normal and highlighted.

#include "Scene.h"

#include "cards/Card.h"
#include "support/Render.h"
#include "table/Deck.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

namespace {

const sf::Color patchGrey(225, 225, 225);
const CardStyle greenBack{4, 3, 1, 2};
const CardStyle redBack{2, 3, 1, 2};

// A card's height over its width.
constexpr float cardAspect = 14.f / 9.f;

// Boxes in a grid of equal cells, each over a grey patch of its cell. With an
// aspect (height over width), each box gets the largest centred part of its
// cell of that shape, as cards get on the table.
class Grid : public MainBox {
public:
    // An aspect of 0 lets a box fill its cell inside the margin. Columns and rows divide the size
    // and must not be 0.
    Grid(unsigned columns_, unsigned rows_, float margin_, float aspect_ = 0.f)
        : columns(columns_), rows(rows_), margin(margin_), aspect(aspect_)
    {
    }

    // Cells fill row by row in the order of the calls. The grid keeps only a pointer, so the box
    // has to outlive it. Add all boxes before drawing: a growing vector may move the patches that
    // GetChild has handed out.
    void Add(Box& box, float angle = 0.f)
    {
        boxes.push_back(&box);
        angles.push_back(angle);
        patches.emplace_back();
        patches.back().GetShape().setFillColor(patchGrey);
        patches.back().GetShape().setOutlineThickness(0.f);
        patches.back().ResetRegion();
    }

    // The patches come first and the boxes after them: with 57 cards, child 3 is the patch of cell
    // 3 and child 60 its card.
    unsigned GetChildCount() const override { return static_cast<unsigned>(2 * boxes.size()); }
    Box& GetChild(unsigned index) override
    {
        if (index < patches.size())
            return patches[index];
        return *boxes[index - patches.size()];
    }
    Region GetChildRegion(unsigned index, const sf::Vector2f& boxSize) const override
    {
        // Both children of a cell come down to the same number, as 60 % 57 = 3. An empty grid
        // would divide by zero here, but it has no child to ask about.
        const unsigned cell = index % boxes.size();
        const float width = boxSize.x / columns;
        const float height = boxSize.y / rows;
        sf::FloatRect border((cell % columns) * width + margin, (cell / columns) * height + margin,
                             width - 2 * margin, height - 2 * margin);
        if (index < patches.size())
            return Region(border, 0.f, 12);
        if (aspect > 0.f) {
            // In the picture of eight large cards a cell leaves 209 by 384. The height would allow
            // a width of 246.9, so 209 wins; the card is then 325.1 high and moves down by 29.4 to
            // the middle.
            const float w = std::min(border.width, border.height / aspect);
            border = {border.left + (border.width - w) / 2.f,
                      border.top + (border.height - w * aspect) / 2.f, w, w * aspect};
        }
        return Region(border, angles[cell], 4);
    }

private:
    unsigned columns;
    unsigned rows;
    float margin;
    float aspect;
    // Not owned; boxes, angles and patches grow together in Add and share one index, the cell's
    // number.
    std::vector<Box*> boxes;
    std::vector<float> angles;
    std::vector<RectangleBox> patches;
};

sf::Image Draw(Box& root, sf::Vector2u size)
{
    root.SetRegion(
        Region({0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y)}, 0.f, 12));
    return RenderToImage(root, size, sf::Color::White);
}

// Thirteen columns put each suit on a row of its own; the three jokers and two backs share the
// fifth. The cards are declared before the grid, so they are destroyed after it.
sf::Image RenderCards(sf::Vector2u size)
{
    std::vector<std::unique_ptr<Card>> cards;
    for (int suit = 0; suit < 4; ++suit)
        for (int value = 0; value <= 12; ++value)
            cards.push_back(std::make_unique<Card>(ProgramFont(), value, suit, greenBack, true));
    for (int variant = 0; variant < 3; ++variant)
        cards.push_back(
            std::make_unique<Card>(ProgramFont(), jokerValue, variant, greenBack, true));
    cards.push_back(std::make_unique<Card>(ProgramFont(), 12, 3, greenBack, false));
    cards.push_back(std::make_unique<Card>(ProgramFont(), 12, 3, redBack, false));
    Grid grid(13, 5, 6.f, cardAspect);
    for (auto& card : cards)
        grid.Add(*card);
    return Draw(grid, size);
}

sf::Image RenderLargeCards(sf::Vector2u size)
{
    // Pairs of value and suit. Values count from the two, so 8 is the ten and 12 the ace; suits
    // run clubs, diamonds, hearts, spades from 0. For a joker the second number picks the variant.
    const std::vector<std::pair<int, int>> faces = {{8, 2},  {5, 0},  {6, 1},         {7, 3},
                                                    {12, 3}, {11, 1}, {jokerValue, 2}};
    std::vector<std::unique_ptr<Card>> cards;
    for (const auto& [value, suit] : faces)
        cards.push_back(std::make_unique<Card>(ProgramFont(), value, suit, greenBack, true));
    cards.push_back(std::make_unique<Card>(ProgramFont(), 12, 2, greenBack, true));
    cards.back()->Highlight();
    Grid grid(8, 1, 8.f, cardAspect);
    for (auto& card : cards)
        grid.Add(*card);
    return Draw(grid, size);
}

sf::Image RenderDecks(sf::Vector2u size)
{
    const std::vector<float> angles = {0.f, 45.f, -45.f};
    std::vector<std::unique_ptr<Deck>> decks;
    // One column for each state, which holds as long as STATE_CREATED is 0 and the states follow
    // without gaps.
    Grid grid(STATE_PLAYED + 1, 6, 6.f);
    for (unsigned row = 0; row < 6; ++row) {
        for (int state = STATE_CREATED; state <= STATE_PLAYED; ++state) {
            Pack pack;
            pack.state = static_cast<DeckState>(state);
            std::iota(pack.order.begin(), pack.order.end(), CardId{0});
            decks.push_back(std::make_unique<Deck>(nullptr, &ProgramFont(), pack,
                                                   row % 2 ? redBack : greenBack));
            Deck& deck = *decks.back();
            if (row % 2)
                deck.view.Highlight();
            // Rows go in pairs: 0 and 1 lie at 0 degrees, 2 and 3 at 45, 4 and 5 at -45, the odd
            // one highlighted and with the red back.
            grid.Add(deck, angles[row / 2]);
        }
    }
    return Draw(grid, size);
}

const SceneRegistration cards{{"cards",
                               "all 55 faces, suit by suit from the two to the ace, the three "
                               "jokers, and the green and the red back",
                               {1800, 1060},
                               RenderCards}};

// The names follow the order in which RenderLargeCards adds the cards, so a change there has to be
// made here too.
const SceneRegistration largeCards{
    {"cards-large",
     "ten of hearts, seven of clubs, eight of diamonds, nine of spades, ace of spades, king of "
     "diamonds, blue joker, and a highlighted ace of hearts",
     {1800, 400},
     RenderLargeCards}};

const SceneRegistration decks{{"decks",
                               "deck piles in the seven states (columns) at 0, 45 and -45 "
                               "degrees, each normal and highlighted (rows)",
                               {1400, 1060},
                               RenderDecks}};

} // namespace
