#pragma once
// The rubber score of the table as a We/They sheet: "We" North-South, "They"
// East-West.
//
// What it does now: the sheet shows the header, the contract line of the deal
// on the table and the empty rubber with its rules; no deal is recorded yet.

#include "deal/Rules.h"
#include "shapes/ShapeBox.h"
#include "text/TextBox.h"

#include <vector>

class Deal;
class Table;

class Score : public RoundedRectangleBox {
public:
    Score(Table& table, const sf::Font& font);

    Table& getTable() const { return *myTable; }

    // The end of a deal on the table. Records nothing yet; rebuilds the sheet.
    void RecordDeal(const Deal& deal);
    // Rewrites the sheet's text, rules and cell formats.
    void Rebuild();

    unsigned GetChildCount() const override { return 1 + static_cast<unsigned>(ruleLines.size()); }
    // 0 the sheet, then the rules: the vertical one, then one per lineRows entry.
    Box& GetChild(unsigned index) override;
    Region GetChildRegion(unsigned index, const sf::Vector2f& size) const override;

    Table* myTable; // not owned
    std::vector<ScoreRow> rows;
    std::vector<unsigned> lineRows; // sheet rows that carry a horizontal rule
    TextSheetBox sheet;
    std::vector<RectangleBox> ruleLines;
};
