#pragma once
// Text that fits itself to the box it is given: a single run (TextBox), a
// multi-line label with one common character size (TextLineBox), a caption
// that turns vertical in tall boxes (AutoTextBox), a captioned rectangle
// (RectangleTextBox) and a grid of cells (TextSheetBox).
//
// None of them wraps or clips: line breaks are the newlines of the string.
// Changing a string is not noticed by the layout; the owner calls
// ResetRegion() afterwards.

#include "box/Box.h"
#include "shapes/ShapeBox.h"
#include "text/Fit.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/String.hpp>

#include <vector>

// The characters of `string` without its newlines, one per line
// ("AB" gives "A\nB"). Empty for an empty or all-newline string.
sf::String VerticalText(const sf::String& string);

class TextBox : public Box {
public:
    // The character size starts at 30; `margin` is the fraction of the box
    // kept free on each side.
    TextBox(const sf::Font& font, const sf::String& string, sf::Color fill, float margin);

    void Collect(DrawList& list, const sf::Transform& transform) const override;
    // Picks the largest character size whose bounds fit the box less the
    // margins (1 when even that does not fit). Does not move the text.
    void SetSize(const sf::Vector2f& boxSize) override;
    // The text's local bounds, not offset by the box position.
    sf::FloatRect GetBounds() const override;
    sf::FloatRect GetRotatedBounds(float angle) const override;
    Region GetChildRegion(unsigned index, const sf::Vector2f& size) const override;

    // For owners that fit several text boxes together: gives the text
    // `characterSize` and aligns it in `region` (angle 0 only), skipping the
    // box's own fitting. Returns the bounds it was aligned by.
    sf::FloatRect Place(const Region& region, unsigned characterSize);

    // Owners change the string or colour here, then call ResetRegion().
    sf::Text text;
    float margin;

private:
    textfit::FitMemo fits;
    mutable textfit::BoundsMemo measured;
};

// One TextBox per line, all at one character size, each aligned in its row.
class TextLineBox : public Box {
public:
    // `lineAlign` is the alignment code of each line in its row; the row
    // height is `lineSpacing` times the character size.
    TextLineBox(const sf::Font& font, const sf::String& string, sf::Color fill, float margin,
                int lineAlign, float lineSpacing);

    // Rebuilds the lines; every newline ends a line. Does not lay out.
    void SetString(const sf::String& string);
    // The lines joined by newlines.
    sf::String GetString() const;

    // Gives every line `characterSize` and places it in its row; returns the
    // largest line width and height.
    sf::Vector2f LayoutLines(unsigned characterSize);

    unsigned GetChildCount() const override { return static_cast<unsigned>(lines.size()); }
    // Throws std::out_of_range past the last line.
    Box& GetChild(unsigned index) override { return lines.at(index); }
    Region GetChildRegion(unsigned index, const sf::Vector2f& size) const override;
    void SetSize(const sf::Vector2f& boxSize) override;

    unsigned GetLineCount() const { return static_cast<unsigned>(lines.size()); }
    // index < GetLineCount(); line 0 holds the font, colour and margin.
    TextBox& GetLine(unsigned index) { return lines.at(index); }
    const TextBox& GetLine(unsigned index) const { return lines.at(index); }

protected:
    // What a fit of the lines reads, for a box of `boxSize`.
    textfit::FitKey MakeFitKey(const sf::Vector2f& boxSize) const;

    std::vector<TextBox> lines;
    int lineAlign;
    float lineSpacing;
    textfit::FitMemo fits;
};

// Written on one line or one character per line, whichever gives the larger
// characters (one line on a tie). Newlines of the string are dropped.
class AutoTextBox : public TextLineBox {
public:
    using TextLineBox::TextLineBox;

    void SetSize(const sf::Vector2f& boxSize) override;
};

// A rectangle (white, black outline inside the edge) with a caption fitted
// to the area inside the outline and centred in it. Owners set the colours
// and outline through GetShape(), then call ResetRegion().
class RectangleTextBox : public RectangleBox {
public:
    RectangleTextBox(const sf::Font& font, const sf::String& string, sf::Color fill, float margin);

    unsigned GetChildCount() const override { return 1; }
    // Any index gives the caption.
    Box& GetChild(unsigned) override { return textBox; }
    Region GetChildRegion(unsigned index, const sf::Vector2f& size) const override;

    TextBox textBox;
};

// A grid of text: tabs separate cells, newlines rows. All cells share one
// character size, fitted so that the grid, every column and every row fit.
class TextSheetBox : public Box {
public:
    TextSheetBox(const sf::Font& font, const sf::String& string, sf::Color fill, float margin,
                 int align, float rowSpacing);

    // Rebuilds the grid, padding short rows with empty cells, and resets
    // every cell's alignment to 10. Does not lay out.
    void SetString(const sf::String& string);
    // Cells joined by tabs, rows by newlines.
    sf::String GetString() const;

    // Both throw std::out_of_range for a row or column outside the grid.
    void SetColumnAlign(unsigned column, int code);
    void SetCellAlign(unsigned row, unsigned column, int code);

    // Gives every cell `characterSize` and places it in its grid cell;
    // returns the largest cell width and height.
    sf::Vector2f LayoutCells(unsigned characterSize);

    unsigned GetColumnCount() const
    {
        return cells.empty() ? 0u : static_cast<unsigned>(cells[0].size());
    }
    unsigned GetRowCount() const { return static_cast<unsigned>(cells.size()); }
    // Throws std::out_of_range outside the grid.
    TextBox& GetCell(unsigned row, unsigned column) { return cells.at(row).at(column); }
    const TextBox& GetCell(unsigned row, unsigned column) const { return cells.at(row).at(column); }

    unsigned GetChildCount() const override { return GetColumnCount() * GetRowCount(); }
    // Cells row by row; throws std::out_of_range outside the grid.
    Box& GetChild(unsigned index) override;
    Region GetChildRegion(unsigned index, const sf::Vector2f& size) const override;
    void SetSize(const sf::Vector2f& boxSize) override;

private:
    // Everything the fit reads: every cell's text, its alignment, the
    // margin, row spacing, rotation and the size.
    textfit::FitKey MakeFitKey(const sf::Vector2f& boxSize) const;

    std::vector<std::vector<TextBox>> cells;
    std::vector<std::vector<int>> cellAligns;
    float rowSpacing;
    textfit::FitMemo fits;
};
