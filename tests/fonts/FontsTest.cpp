// The program font and the font for symbols it lacks.

#include "fonts/Fonts.h"

#include "support/Render.h"

#include <gtest/gtest.h>

namespace {

TEST(Fonts, ProgramFontIsTheArialMetricFont)
{
    EXPECT_EQ(ProgramFont().getInfo().family, "Liberation Sans");
}

TEST(Fonts, CardBackSignComesFromAFontThatHasIt)
{
    // Liberation Sans has no eternity sign (U+058E); without another font the
    // backs would show the missing-glyph box.
    const sf::Font& font = GlyphFont(0x058E, ProgramFont());
    EXPECT_NE(&font, &ProgramFont());
    EXPECT_NE(font.getInfo().family.find("Armenian"), std::string::npos) << font.getInfo().family;
    EXPECT_EQ(&GlyphFont(0x058E, ProgramFont()), &font); // loaded once
}

} // namespace
