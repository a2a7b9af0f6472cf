// The text sheet: a grid of cells fitted together.

#include "text/TextBox.h"

#include "support/Printers.h"
#include "support/Render.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// With a margin of 0.1 on each side, 0.8 of a cell's width and height is left for its text.
TextSheetBox MakeSheet(const sf::String& string)
{
    return TextSheetBox(ProgramFont(), string, sf::Color::Black, 0.1f, 10, 1.f);
}

// Tabs split a row into cells, and the longest row sets the number of columns. GetString writes
// the padding out too: "We\tThey\n" has a second row of two empty cells and comes back with a tab
// at its end.
TEST(TextSheetBoxText, ShortRowsArePaddedToARectangle)
{
    const struct {
        const char* string;
        unsigned rows;
        unsigned columns;
        const char* back;
    } cases[] = {
        {"", 1, 1, ""},
        {"We\tThey", 1, 2, "We\tThey"},
        {"a\t\tc", 1, 3, "a\t\tc"},
        {"We\tThey\n30\n\t500", 3, 2, "We\tThey\n30\t\n\t500"},
        {"a\nb\tc\td\ne", 3, 3, "a\t\t\nb\tc\td\ne\t\t"},
        {"We\tThey\n", 2, 2, "We\tThey\n\t"},
    };
    for (const auto& c : cases) {
        TextSheetBox sheet = MakeSheet(c.string);
        EXPECT_EQ(sheet.GetRowCount(), c.rows) << c.string;
        EXPECT_EQ(sheet.GetColumnCount(), c.columns) << c.string;
        EXPECT_EQ(sheet.GetChildCount(), c.rows * c.columns) << c.string;
        EXPECT_EQ(sheet.GetString().toAnsiString(), c.back) << c.string;
    }
    TextSheetBox sheet = MakeSheet("a\tb\nc");
    // Children run row by row: row 1, column 1 in a sheet of two columns is 1 * 2 + 1 = 3.
    EXPECT_EQ(&sheet.GetChild(3), &sheet.GetCell(1, 1));
    EXPECT_TRUE(sheet.GetCell(1, 1).text.getString().isEmpty());
    EXPECT_THROW(sheet.GetChild(4), std::out_of_range);
    EXPECT_THROW(sheet.GetCell(2, 0), std::out_of_range);
    EXPECT_THROW(sheet.SetColumnAlign(2, 4), std::out_of_range);
    // Column 2 of row 0 would come out as index 2 in that order, a cell that exists, so the column
    // needs a check of its own.
    EXPECT_THROW(sheet.SetCellAlign(0, 2, 4), std::out_of_range);
    EXPECT_THROW(sheet.SetCellAlign(2, 0, 4), std::out_of_range);
}

// "We\tThey": each word centred in its half of the sheet.
TEST(TextSheetBoxLayout, CellsAreCentredInTheirColumns)
{
    TextSheetBox sheet = MakeSheet("We\tThey\n120\t30");
    sheet.SetRegion(Region({0.f, 0.f, 300.f, 200.f}, 0.f, 12));
    const unsigned n = sheet.GetCell(0, 0).text.getCharacterSize();
    ASSERT_GT(n, 1u);
    for (unsigned r = 0; r < 2; ++r) {
        for (unsigned k = 0; k < 2; ++k) {
            const TextBox& cell = sheet.GetCell(r, k);
            EXPECT_EQ(cell.text.getCharacterSize(), n);
            const sf::FloatRect b = cell.GetRotatedBounds(0.f);
            EXPECT_NEAR(b.left + b.width / 2, 75.f + 150.f * k, 0.01f) << r << "," << k;
            const float ownTop = cell.text.getLocalBounds().top;
            // The vertical margin is a tenth of the row, and a row is as high as the character
            // size: at size 50 the two rows begin their text at 5 and 55.
            EXPECT_NEAR(b.top - ownTop, n * (r + 0.1f), 0.01f) << r << "," << k;
        }
    }
}

TEST(TextSheetBoxLayout, AlignmentsPerColumnAndCell)
{
    TextSheetBox sheet = MakeSheet("We\tThey\n120\t30");
    sheet.SetRegion(Region({0.f, 0.f, 300.f, 200.f}, 0.f, 12));
    // The bounds are read below without a new SetRegion, so a changed alignment has to move the
    // cells at once.
    sheet.SetColumnAlign(0, 11); // right edge of the cell
    sheet.SetCellAlign(1, 1, 9); // left edge of the cell
    const float w = 150.f;
    for (unsigned r = 0; r < 2; ++r) {
        const sf::FloatRect b = sheet.GetCell(r, 0).GetRotatedBounds(0.f);
        EXPECT_NEAR(b.left + b.width, w * 0.9f, 0.01f) << "row " << r;
    }
    // The second column starts at 150 and its margin is 15, so the text starts at 165. The cell
    // above it stays centred, with its middle at 225.
    EXPECT_NEAR(sheet.GetCell(1, 1).GetRotatedBounds(0.f).left, w * 1.1f, 0.01f);
    const sf::FloatRect top = sheet.GetCell(0, 1).GetRotatedBounds(0.f);
    EXPECT_NEAR(top.left + top.width / 2, w * 1.5f, 0.01f);

    sheet.SetString("We\tThey");
    sheet.ResetRegion();
    const sf::FloatRect again = sheet.GetCell(0, 0).GetRotatedBounds(0.f);
    EXPECT_NEAR(again.left + again.width / 2, w * 0.5f, 0.01f) << "SetString resets to 10";
}

// The fit is tight against the whole sheet, the column width and the row
// height: one size more breaks one of them. In a tall narrow sheet it is the
// width that binds, never the height.
TEST(TextSheetBoxLayout, FitIsTightAndColumnsBindNarrowSheets)
{
    const struct {
        const char* string;
        sf::Vector2f size;
        bool widthBinds;
    } cases[] = {
        {"We\tThey\n120\t30\n\t500", {300.f, 200.f}, false},
        {"We\tThey\n120\t30", {120.f, 900.f}, true},
        {"short\ta very long score text", {600.f, 300.f}, true},
    };
    for (const auto& c : cases) {
        TextSheetBox sheet = MakeSheet(c.string);
        sheet.SetRegion(Region({0.f, 0.f, c.size.x, c.size.y}, 0.f, 12));
        const unsigned n = sheet.GetCell(0, 0).text.getCharacterSize();
        const double aw = 0.8 * c.size.x;
        const double ah = 0.8 * c.size.y;
        // The 120 by 900 sheet leaves 96 by 720, which is 48 by 360 for each of its four cells.
        const double acw = aw / sheet.GetColumnCount();
        const double arh = ah / sheet.GetRowCount();
        TextSheetBox probe = sheet;
        // LayoutCells lays the copy out at this size and returns the greatest cell width and
        // height; the bounds of the whole are read after it, from that layout.
        const auto measure = [&](unsigned size) {
            const sf::Vector2f r = probe.LayoutCells(size);
            const sf::FloatRect b = probe.GetRotatedBounds(0.f);
            return std::make_pair(r, b);
        };
        auto [r, b] = measure(n);
        EXPECT_TRUE(b.width <= aw && b.height <= ah && r.x <= acw && r.y <= arh) << c.string;
        std::tie(r, b) = measure(n + 1);
        EXPECT_TRUE(b.width > aw || b.height > ah || r.x > acw || r.y > arh) << c.string;
        // Here the larger size has to break a width limit while the height still has room;
        // otherwise the height could have been what stopped the fit.
        if (c.widthBinds) {
            EXPECT_TRUE(r.x > acw || b.width > aw) << c.string;
            EXPECT_LE(b.height, ah) << c.string;
        }
    }
}

TEST(TextSheetBoxLayout, EmptySheetKeepsItsSize)
{
    TextSheetBox sheet = MakeSheet("");
    sheet.SetRegion(Region({0.f, 0.f, 300.f, 200.f}, 0.f, 12));
    // The text keeps the 30 that sf::Text starts with, yet the sheet still records the size it was
    // given.
    EXPECT_EQ(sheet.GetCell(0, 0).text.getCharacterSize(), 30u);
    EXPECT_EQ(sheet.getLastSize(), sf::Vector2f(300.f, 200.f));
}

} // namespace
