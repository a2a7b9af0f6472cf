/*
 * Lays out a grid of text cells at one shared character size. SetString splits the string into
 * rows of equal length, and the methods that index cells rely on that. SetSize looks up or
 * searches for the size, and each size tried goes through LayoutCells, which places every cell in
 * the region GetChildRegion computes. Cell (0, 0) supplies the margin and the character size
 * behind all row heights, so the grid must keep at least that cell.
 */
#include "text/TextBox.h"

#include "text/Fit.h"

#include <algorithm>

TextSheetBox::TextSheetBox(const sf::Font& font, const sf::String& string, sf::Color fill,
                           float margin, int align, float rowSpacing_)
    : cells{{TextBox(font, string, fill, margin)}}, cellAligns{{align}}, rowSpacing(rowSpacing_)
{
    SetString(string);
}

void TextSheetBox::SetString(const sf::String& string)
{
    // Copied before the old cells are dropped; it carries the font, colour and margin into every
    // new cell.
    TextBox prototype = cells.at(0).at(0);
    cells.assign(1, {});
    sf::String current;
    unsigned column = 0;
    unsigned widest = 0;
    const auto closeCell = [&] {
        prototype.text.setString(current);
        prototype.ResetRegion();
        cells.back().push_back(prototype);
        current.clear();
    };
    for (sf::Uint32 c : string) {
        if (c == '\n') {
            closeCell();
            cells.emplace_back();
            column = 0;
        } else if (c == '\t') {
            closeCell();
            ++column;
        } else {
            current += c;
        }
        // Holds the highest column index seen, so the grid gets one column more: "a\tb\nc" gives
        // 1, hence two columns.
        widest = std::max(widest, column);
    }
    // No separator follows the last cell, so it is closed here; an empty string becomes one empty
    // cell.
    closeCell();

    // The prototype still holds the last cell's text, which must not appear in the padding.
    prototype.text.setString("");
    prototype.ResetRegion();
    for (auto& row : cells)
        row.resize(widest + 1, prototype);
    cellAligns.assign(cells.size(), std::vector<int>(widest + 1, 10));
}

// Padding comes back as tabs: a grid built from "a\tb\nc" returns "a\tb\nc\t".
sf::String TextSheetBox::GetString() const
{
    sf::String result;
    const unsigned columns = GetColumnCount();
    for (std::size_t r = 0; r < cells.size(); ++r) {
        if (r > 0)
            result += '\n';
        for (unsigned k = 0; k < columns; ++k) {
            if (k > 0)
                result += '\t';
            result += cells[r].at(k).text.getString();
        }
    }
    return result;
}

void TextSheetBox::SetColumnAlign(unsigned column, int code)
{
    // All rows have the same length, so a bad column throws at the first row, before anything has
    // changed.
    for (auto& row : cellAligns)
        row.at(column) = code;
    ResetRegion();
}

void TextSheetBox::SetCellAlign(unsigned row, unsigned column, int code)
{
    cellAligns.at(row).at(column) = code;
    ResetRegion();
}

Box& TextSheetBox::GetChild(unsigned index)
{
    const unsigned columns = GetColumnCount();
    // With three columns, index 5 is row 1, column 2.
    return cells.at(index / columns).at(index % columns);
}

Region TextSheetBox::GetChildRegion(unsigned index, const sf::Vector2f& size) const
{
    const unsigned columns = GetColumnCount();
    const TextBox& first = cells.at(0).at(0);
    const float k = static_cast<float>(index % columns);
    const float r = static_cast<float>(index / columns);
    const float w = size.x / static_cast<float>(columns);
    const float h = rowSpacing * static_cast<float>(first.text.getCharacterSize());
    const float m = first.margin;
    // The margin is a fraction of the cell, not of the grid: with w = 100 and m = 0.1, column 1
    // starts at 110 and is 80 wide.
    return Region({w * (k + m), h * (r + m), w * (1.f - 2.f * m), h * (1.f - 2.f * m)}, 0.f,
                  cellAligns.at(index / columns).at(index % columns));
}

// Reads column widths from lastSize, so that must already hold the new box size.
sf::Vector2f TextSheetBox::LayoutCells(unsigned characterSize)
{
    // Every row's height comes from cell (0, 0), so it takes the new size first.
    cells.at(0).at(0).text.setCharacterSize(characterSize);
    const unsigned columns = GetColumnCount();
    sf::Vector2f largest;
    for (unsigned r = 0; r < cells.size(); ++r) {
        for (unsigned k = 0; k < columns; ++k) {
            const Region region = GetChildRegion(r * columns + k, lastSize);
            const sf::FloatRect b = cells[r][k].Place(region, characterSize);
            largest.x = std::max(largest.x, b.width);
            largest.y = std::max(largest.y, b.height);
        }
    }
    return largest;
}

void TextSheetBox::SetSize(const sf::Vector2f& boxSize)
{
    if (boxSize == lastSize)
        return;
    lastSize = boxSize;
    // Only a single empty cell gives an empty string; larger empty grids still contain separators
    // and go on to the fit.
    if (GetString().isEmpty())
        return;
    textfit::FitKey key = MakeFitKey(boxSize);
    if (const unsigned known = fits.Find(key)) {
        LayoutCells(known);
        return;
    }
    const double f = 1.0 - 2.0 * cells.at(0).at(0).margin;
    const double aw = f * boxSize.x;
    const double ah = f * boxSize.y;

    LayoutCells(30);
    const sf::FloatRect at30 = GetRotatedBounds(0.f);
    const unsigned estimate =
        textfit::FirstEstimate(std::min(aw / at30.width, ah / at30.height), 1e6);
    // Equals the region width of a cell: 300 wide with margin 0.1 leaves 240, or 80 for each of
    // three columns.
    const double acw = aw / GetColumnCount();
    const double arh = ah / GetRowCount();
    const bool measured = at30.width != 0.f || at30.height != 0.f;
    // Size n is too large if the whole grid exceeds the area, or if the widest or tallest cell
    // exceeds its share of it.
    const unsigned fitted = textfit::GrowAndShrink(estimate, measured, [&](unsigned n) {
        const sf::Vector2f r = LayoutCells(n);
        const sf::FloatRect b = GetRotatedBounds(0.f);
        return b.width > aw || b.height > ah || r.x > acw || r.y > arh;
    });
    fits.Remember(std::move(key), fitted);
}

textfit::FitKey TextSheetBox::MakeFitKey(const sf::Vector2f& boxSize) const
{
    textfit::FitKey key;
    key.parameters = {cells.at(0).at(0).margin, rowSpacing, getRotation()};
    for (std::size_t r = 0; r < cells.size(); ++r)
        for (std::size_t k = 0; k < cells[r].size(); ++k) {
            key.texts.emplace_back(cells[r][k].text);
            // Alignment shifts a cell within its region and so can change the bounds of the whole
            // grid.
            key.parameters.push_back(static_cast<float>(cellAligns.at(r).at(k)));
        }
    key.size = boxSize;
    return key;
}
