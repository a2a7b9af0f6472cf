#pragma once
// The rubber score of the table as a We/They sheet: "We" North-South, "They"
// East-West. One row per deal ended; games, vulnerability and rubbers are
// read from the rows whenever they are needed.

#include "game/Rules.h"
#include "shapes/ShapeBox.h"
#include "text/TextBox.h"

#include <vector>

class Deal;
class Table;

class Score : public RoundedRectangleBox {
public:
    Score(Table& table, const sf::Font& font);

    Table& getTable() const { return *myTable; }

    // Whether the side of `seat` has won a game in the rubber in progress.
    bool IsVulnerable(unsigned seat) const;
    // Whether the last row ended a rubber.
    bool IsRubberOver() const;

    // Scores a deal the table has ended and appends its row, then rebuilds
    // the sheet. Honours count once the auction is done; the result of the
    // contract only when the deal is finished (passed out, or thirteen
    // tricks), so a deal ended early keeps its honours alone.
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
