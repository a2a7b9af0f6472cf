// The start-up screen: where its caption and cards go, and what it draws.

#include "shell/Client.h"

#include "support/Printers.h"
#include "support/RegionMatch.h"
#include "support/Render.h"

#include <SFML/Graphics/RenderTexture.hpp>

#include <gtest/gtest.h>

namespace {

TEST(LoadingScreenLayout, CardsShareTheLowerHalfWithEqualGaps)
{
    const struct {
        sf::Vector2u size;
        Region caption, first, second;
    } cases[] = {
        // The cards are as high as half the window.
        {{1600, 900},
         R(0, 0, 1600, 450, 0, 4),
         R(340.4762f, 450, 289.2857f, 450),
         R(970.2381f, 450, 289.2857f, 450)},
        // A tall window: the cards are as wide as a quarter of it.
        {{400, 1000},
         R(0, 0, 400, 500, 0, 4),
         R(0, 500, 200, 311.1111f),
         R(200, 500, 200, 311.1111f)},
        // An odd width: half is taken in whole pixels.
        {{1001, 600},
         R(0, 0, 1001, 300, 0, 4),
         R(2 * (500 - 192.8571f) / 3, 300, 192.8571f, 300),
         R((500 - 192.8571f) / 3 + 500, 300, 192.8571f, 300)},
    };
    for (const auto& c : cases) {
        const LoadingScreenLayout layout = LayOutLoadingScreen(c.size);
        EXPECT_TRUE(RegionNear(layout.caption, c.caption)) << c.size.x << "x" << c.size.y;
        EXPECT_TRUE(RegionNear(layout.cards[0], c.first, 2e-3f)) << c.size.x << "x" << c.size.y;
        EXPECT_TRUE(RegionNear(layout.cards[1], c.second, 2e-3f)) << c.size.x << "x" << c.size.y;
    }
}

TEST(LoadingScreenDrawing, CaptionAboveAndTwoCardsBelow)
{
    const sf::Vector2u size(800, 450);
    sf::RenderTexture texture;
    ASSERT_TRUE(texture.create(size.x, size.y));
    texture.clear(sf::Color::Green);
    DrawLoadingScreen(texture, ProgramFont());
    texture.display();
    const sf::Image image = texture.getTexture().copyToImage();
    const LoadingScreenLayout layout = LayOutLoadingScreen(size);

    // Counts the pixels of `colour` (or of any other colour) in a rectangle.
    const auto count = [&](sf::FloatRect r, sf::Color colour, bool same) {
        unsigned n = 0;
        for (unsigned y = unsigned(r.top); y < unsigned(r.top + r.height) && y < size.y; ++y)
            for (unsigned x = unsigned(r.left); x < unsigned(r.left + r.width) && x < size.x; ++x)
                n += (image.getPixel(x, y) == colour) == same ? 1 : 0;
        return n;
    };
    // Cleared white, with black text in the upper half.
    EXPECT_EQ(count({0, 0, 800, 450}, sf::Color::Green, true), 0u);
    EXPECT_GT(count(layout.caption.border, sf::Color::Black, true), 500u);
    // Both cards draw something besides white; the gaps beside them stay white.
    for (const Region& card : layout.cards)
        EXPECT_GT(count(card.border, sf::Color::White, false), 500u);
    const float gapRight = layout.cards[0].border.left - 2.f;
    EXPECT_EQ(count({0, 226, gapRight, 224}, sf::Color::White, false), 0u);
    const sf::FloatRect first = layout.cards[0].border;
    const float between = layout.cards[1].border.left - (first.left + first.width);
    EXPECT_EQ(
        count({first.left + first.width + 2.f, 226, between - 4.f, 224}, sf::Color::White, false),
        0u);
}

} // namespace
