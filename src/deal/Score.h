#pragma once
// The rubber score of the table as a We/They sheet: "We" North-South, "They"
// East-West. One row per deal ended; games, vulnerability and rubbers are
// read from the rows whenever they are needed.

#include "model/Game.h"
#include "shapes/ShapeBox.h"
#include "text/TextBox.h"

#include <string>
#include <vector>

class Score : public RoundedRectangleBox {
public:
    // The sheet of `game`'s evening; Rebuild() after every change of the game.
    Score(const Game& game, const sf::Font& font);

    // The rows of the deals ended, oldest first.
    const std::vector<ScoreRow>& Rows() const { return game->GetEvening().rows; }
    // Whether the side of `seat` has won a game in the rubber in progress.
    bool IsVulnerable(unsigned seat) const;
    // Whether the last row ended a rubber.
    bool IsRubberOver() const;

    // Rewrites the sheet's text, rules and cell formats: the contract of the
    // last deal dealt at the top, the rows above and below the line, totals.
    // False, touching nothing, when the text would be the one shown.
    bool Rebuild();

    unsigned GetChildCount() const override { return 1 + static_cast<unsigned>(ruleLines.size()); }
    // 0 the sheet, then the rules: the vertical one, then one per lineRows entry.
    Box& GetChild(unsigned index) override;
    Region GetChildRegion(unsigned index, const sf::Vector2f& size) const override;

    const Game* game;               // not owned
    std::vector<unsigned> lineRows; // sheet rows that carry a horizontal rule
    TextSheetBox sheet;
    std::vector<RectangleBox> ruleLines;

private:
    std::string shownText; // what the sheet was last given
};
