// The twelve court pictures in card-shaped boxes of three sizes: two rows as
// large as a card centre on a big screen, with corner pips placed the way a
// court card places them, one row at a common table size and one at the
// smallest size a crowded table shows. A picture that did not load shows the
// files it wants ("need one:") instead, and, as on a court card, no pips.
// Run from the top of the repository so that the folder "pictures" is found.

#include "Scene.h"

#include "box/Globals.h"
#include "text/SpriteBox.h"
#include "text/TextBox.h"
#include "support/Render.h"
#include "model/Names.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

const sf::Color red(255, 0, 0);
// A card's height over its width.
const float cardShape = 14.f / 9.f;

// Where a court card puts its corner pips, as fractions of the picture width:
// the centre column of the top-left pip (the bottom-right one mirrors it) and
// the pip width.
struct CornerPips {
    float column;
    float width;
};

CornerPips PipsFor(const sf::Vector2f& size)
{
    const float c = size.x > 0.f ? 0.125f * size.y / size.x : 0.f;
    const float a = std::sqrt((0.5f - c) * (0.5f - c) + 0.125f * 0.125f);
    return {c, a};
}

class PictureGallery : public MainBox {
public:
    PictureGallery()
    {
        // JC, JD, JH, JS, QC, ... KS.
        for (int card = 0; card < 12; ++card)
            names.push_back(valueNames[9 + card / 4] + names::suitLetters[card % 4]);
        for (int i = 0; i < 36; ++i) {
            pictures.emplace_back(ProgramFont(), names[i % 12]);
            cards.emplace_back();
        }
        for (unsigned i = 0; i < 12; ++i) {
            if (!pictures[i].textBox.text.getString().isEmpty())
                continue;
            pipSlots.push_back(i);
            pipSlots.push_back(i);
            const sf::Color colour = (i % 4 == 1 || i % 4 == 2) ? red : sf::Color::Black;
            const sf::String symbol(static_cast<sf::Uint32>(suitSymbols[i % 4]));
            pips.emplace_back(ProgramFont(), symbol, colour, 0.f);
            pips.emplace_back(ProgramFont(), symbol, colour, 0.f);
        }
    }
    PictureGallery(const PictureGallery&) = delete;
    PictureGallery& operator=(const PictureGallery&) = delete;

    unsigned GetChildCount() const override
    {
        return static_cast<unsigned>(cards.size() + pictures.size() + pips.size());
    }
    Box& GetChild(unsigned index) override
    {
        if (index < cards.size())
            return cards[index];
        index -= static_cast<unsigned>(cards.size());
        if (index < pictures.size())
            return pictures[index];
        return pips[index - pictures.size()];
    }
    Region GetChildRegion(unsigned index, const sf::Vector2f& boxSize) const override
    {
        const unsigned count = static_cast<unsigned>(cards.size());
        if (index < count)
            return Region(SlotOf(index, boxSize), 0.f, 12);
        index -= count;
        if (index < count)
            return Region(SlotOf(index, boxSize), 0.f, 4);
        index -= count;
        const sf::FloatRect slot = SlotOf(pipSlots[index], boxSize);
        const CornerPips p = PipsFor({slot.width, slot.height});
        const float w = p.width * slot.width;
        const float h = 0.25f * slot.height;
        const bool turned = index % 2 == 1;
        const float x = slot.left + slot.width * (turned ? 1.f - p.column : p.column);
        const float y = slot.top + slot.height * (turned ? 0.875f : 0.125f);
        return Region({x - w / 2, y - h / 2, w, h}, turned ? 180.f : 0.f, 4);
    }

private:
    // Slot i: 0 to 11 large (two rows of six), 12 to 23 table size, 24 to 35 small.
    static sf::FloatRect SlotOf(unsigned i, const sf::Vector2f& boxSize)
    {
        const float gap = 10.f;
        const float bigW = (boxSize.x - 7 * gap) / 6;
        const float bigH = bigW * cardShape;
        const float midW = (boxSize.x - 13 * gap) / 12;
        const float midH = midW * cardShape;
        const float smallW = 60.f;
        if (i < 12)
            return {gap + (i % 6) * (bigW + gap), gap + (i / 6) * (bigH + gap), bigW, bigH};
        const float midTop = gap + 2 * (bigH + gap);
        if (i < 24)
            return {gap + (i - 12) * (midW + gap), midTop, midW, midH};
        return {gap + (i - 24) * (smallW + gap), midTop + midH + gap, smallW, smallW * cardShape};
    }

    std::vector<std::string> names;
    std::vector<RectangleBox> cards;
    std::vector<PictureBox> pictures;
    std::vector<TextBox> pips;
    // The slot of each pip; pips come in pairs, upright then turned.
    std::vector<unsigned> pipSlots;
};

sf::Image RenderPictures(sf::Vector2u size)
{
    PictureGallery gallery;
    gallery.SetRegion(
        Region({0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y)}, 0.f, 12));
    return RenderToImage(gallery, size);
}

const SceneRegistration pictures{
    {"pictures",
     "the twelve court pictures at three sizes, the large ones with corner pips (run from the "
     "repository top)",
     {1240, 910},
     RenderPictures}};

} // namespace
