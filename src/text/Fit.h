#pragma once
// The character-size search shared by the text boxes: start from an estimate
// measured at size 30, grow while the text fits, shrink while it overflows.

#include <SFML/Graphics/Text.hpp>

#include <cmath>
#include <vector>

namespace textfit {

// Switches the memory of fitted sizes (FitMemo), of measured bounds
// (BoundsMemo) and the fonts' measuring without glyph pages on or off for
// the whole process; on by default. Off, every fit searches again and
// measures with the font it draws with: tests compare both.
bool& MemoEnabled();

// The local bounds of `text`, as text.getLocalBounds() gives them. A text
// whose font is tracked (TrackedFont) is measured without a page in that
// font, so that only the sizes drawn leave pages there: a plain or bold text
// without outline from the glyph metrics of the font's file, any other with
// the font's measuring twin. With MemoEnabled() off, and for any other font,
// the text measures itself.
sf::FloatRect MeasureLocalBounds(const sf::Text& text);

// What a text's bounds depend on apart from its character size.
struct TextSetting {
    sf::String string;
    const sf::Font* font = nullptr;
    sf::Uint32 style = 0;
    float letterSpacing = 0.f;
    float lineSpacing = 0.f;
    float outline = 0.f;

    explicit TextSetting(const sf::Text& text);
    bool operator==(const TextSetting& other) const;
    // Whether `text` has this setting, without copying its string.
    bool Matches(const sf::Text& text) const;
};

// Everything a fit reads: the texts, the box's own parameters and the size.
struct FitKey {
    std::vector<TextSetting> texts;
    std::vector<float> parameters;
    sf::Vector2f size;

    bool operator==(const FitKey& other) const;
};

// The character sizes a box found for the last few keys. A fit is a pure
// function of its key, so a remembered size is exactly what the search would
// find again; laying the text out at it gives the same bounds.
class FitMemo {
public:
    // The size remembered for `key`, or 0.
    unsigned Find(const FitKey& key) const;
    void Remember(FitKey key, unsigned characterSize);

private:
    static constexpr std::size_t capacity = 4;
    std::vector<std::pair<FitKey, unsigned>> entries; // the newest last
};

// The local bounds of a text at the last two settings and character sizes it
// was measured at (every text box has one, so it is kept small). Bounds are a
// pure function of those; measuring them through sf::Text rebuilds the text's
// vertices whenever its size changed since the last measure, and every
// relayout changes each size twice (an empty region, then the real one). The
// text itself rebuilds once, when it is drawn.
class BoundsMemo {
public:
    sf::FloatRect LocalBounds(const sf::Text& text);

private:
    struct Entry {
        TextSetting setting;
        unsigned characterSize;
        sf::FloatRect bounds;
    };
    static constexpr std::size_t capacity = 2;
    std::vector<Entry> entries; // the newest last
};

// The estimate 30 * ratio truncated, 1 when it is not a positive finite
// number, and at most `upper`.
inline unsigned FirstEstimate(double ratio, double upper)
{
    const double n = 30.0 * ratio;
    if (!std::isfinite(n) || n < 1.0)
        return 1;
    if (n >= upper)
        return static_cast<unsigned>(upper);
    return static_cast<unsigned>(n);
}

// overflowsAt(n) lays the text out at size n and tells whether some measure
// exceeds its limit (a measure equal to its limit fits). Returns the largest
// size below the first overflow, or 1, with the text laid out at it.
// Growing goes on while the text fits, not only while it has room: bounds
// keep the same height over a few sizes, and stopping at the first exact fit
// would end one size lower from below than from above. Without `canGrow` (a
// text that measured nothing would fit at every size) only the shrink runs.
template <typename OverflowsAt>
unsigned GrowAndShrink(unsigned n, bool canGrow, OverflowsAt overflowsAt)
{
    bool overflows = overflowsAt(n);
    while (canGrow && !overflows)
        overflows = overflowsAt(++n);
    while (overflows && n > 1)
        overflows = overflowsAt(--n);
    return n;
}

} // namespace textfit
