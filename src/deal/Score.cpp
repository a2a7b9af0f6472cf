/*
 * Turns a game's score rows into the text of a two-column sheet and lays ruled lines over it.
 * Rebuild appends text while counting sheet rows, and notes in lineRows which of them carry a
 * horizontal rule. GetChildRegion later turns those row numbers into heights, so the text,
 * rowCount and lineRows have to advance together. A change of the game reaches the sheet only
 * through another call of Rebuild.
 */
#include "deal/Score.h"

#include "deal/Auction.h"

#include <algorithm>
#include <string>

Score::Score(const Game& game_, const sf::Font& font)
    : game(&game_), sheet(font, "", sf::Color::Black, 0.1f, 10, 1.f)
{
    Rebuild();
}

bool Score::IsVulnerable(unsigned seat) const
{
    // Partners sit two seats apart, so seat % 2 is the side: seats 0 and 2 give side 0, seats 1
    // and 3 give side 1.
    return SideIsVulnerable(Rows(), seat % 2);
}

bool Score::IsRubberOver() const
{
    return RubberIsOver(Rows());
}

bool Score::Rebuild()
{
    const std::vector<ScoreRow>& rows = Rows();
    // The heading is sheet row 0, so rowCount is both the number of rows written and the index of
    // the next one.
    unsigned rowCount = 1;
    std::string text = "We\tThey";
    unsigned totals[2] = {0, 0};
    lineRows.clear();
    const auto addEmptyRow = [&] {
        ++rowCount;
        text += "\n\t";
    };
    // Prints `length` rows of both columns, entry 0 at the bottom (or at the
    // top with isTopDown); every number printed counts towards its side's total.
    const auto printColumns = [&](const std::vector<unsigned>(&columns)[2], unsigned length,
                                  bool isTopDown) {
        // With columns {30, 100} and {50}, length 3 and isTopDown false, j runs 2, 1, 0: an empty
        // row, then 100 beside a blank, then 30 beside 50.
        for (unsigned k = 0; k < length; ++k) {
            const unsigned j = isTopDown ? k : length - 1 - k;
            text += "\n";
            for (unsigned side = 0; side < 2; ++side) {
                if (side == 1)
                    text += "\t";
                if (j < columns[side].size()) {
                    text += std::to_string(columns[side][j]);
                    totals[side] += columns[side][j];
                }
            }
            ++rowCount;
        }
    };
    const auto longer = [](const std::vector<unsigned>(&columns)[2]) {
        return static_cast<unsigned>(std::max(columns[0].size(), columns[1].size()));
    };

    lineRows.push_back(rowCount);
    addEmptyRow();
    // Keeps the index of the row about to be written, which is 2 after the heading and the first
    // rule's row; the cell formats below need it.
    const unsigned contractRow = rowCount++;
    text += "\n";
    // The last deal dealt: after a passed-out deal its "All Pass" stays until
    // the next deal is dealt.
    const std::vector<DealRecord>& deals = game->GetEvening().deals;
    text +=
        deals.empty() ? std::string("\t") : ContractText(deals.back().calls, deals.back().dealer);
    const sf::String contract = sf::String::fromUtf8(text.begin(), text.end());
    // At this point the text holds just the heading and the contract, so a symbol found here comes
    // from the contract.
    const bool isRed = contract.find(sf::String(static_cast<sf::Uint32>(suitSymbols.at(1)))) !=
                           sf::String::InvalidPos ||
                       contract.find(sf::String(static_cast<sf::Uint32>(suitSymbols.at(2)))) !=
                           sf::String::InvalidPos;

    // Above the line the latest points stand highest, over an empty top row.
    std::vector<unsigned> columns[2];
    for (const ScoreRow& row : rows) {
        columns[row.side].insert(columns[row.side].end(), row.above.begin(), row.above.end());
        columns[1 - row.side].insert(columns[1 - row.side].end(), row.aboveOther.begin(),
                                     row.aboveOther.end());
    }
    // One row more than the longer column gives the empty top row; the minimum of 2 keeps the
    // space open before any points are scored.
    printColumns(columns, std::max(longer(columns) + 1, 2u), false);

    lineRows.push_back(rowCount);
    addEmptyRow();

    // Below the line, game by game, each game closed by a rule.
    columns[0].clear();
    columns[1].clear();
    for (const ScoreRow& row : rows) {
        columns[row.side].insert(columns[row.side].end(), row.below.begin(), row.below.end());
        // Points stay collected in the columns until a row closes a game, so the partscores of
        // several deals print as one block.
        if (!row.isGame)
            continue;
        printColumns(columns, longer(columns), true);
        columns[0].clear();
        columns[1].clear();
        lineRows.push_back(rowCount);
        addEmptyRow();
    }
    // Prints the game still in progress; right after a closed game both columns are empty and this
    // adds nothing.
    printColumns(columns, longer(columns), true);

    // Room for the next partscores.
    if (!IsRubberOver()) {
        addEmptyRow();
        // Seats 0 and 1 stand for the two sides, so the second spare row appears only while
        // neither has won a game.
        if (!IsVulnerable(0) && !IsVulnerable(1))
            addEmptyRow();
    }
    // The totals were summed by printColumns, so this has to follow the last block printed.
    if (totals[0] > 0 || totals[1] > 0) {
        lineRows.push_back(rowCount);
        addEmptyRow();
        ++rowCount;
        text += "\n" + std::to_string(totals[0]) + "\t" + std::to_string(totals[1]);
    }

    // Most commands leave the sheet as it is: a call before the auction is
    // over, every card.
    if (text == shownText && !ruleLines.empty())
        return false;
    shownText = text;
    sheet.SetString(sf::String::fromUtf8(text.begin(), text.end()));
    sheet.ResetRegion();
    // One rule per lineRows entry and one more for the vertical rule.
    ruleLines.resize(lineRows.size() + 1);
    for (RectangleBox& rule : ruleLines) {
        rule.GetShape().setFillColor(sf::Color::Black);
        rule.ResetRegion();
    }
    for (unsigned column = 0; column < 2; ++column) {
        sheet.SetColumnAlign(column, 11);
        sheet.SetCellAlign(0, column, 10);
    }
    sheet.SetCellAlign(contractRow, 1, 9);
    if (isRed) {
        sheet.GetCell(contractRow, 0).text.setFillColor(sf::Color::Red);
        sheet.GetCell(contractRow, 1).text.setFillColor(sf::Color::Red);
    }
    return true;
}

Box& Score::GetChild(unsigned index)
{
    if (index == 0)
        return sheet;
    return ruleLines.at(index - 1);
}

Region Score::GetChildRegion(unsigned index, const sf::Vector2f& size) const
{
    if (index == 0)
        return Region({0.f, 0.f, size.x, size.y}, 0.f, 12);
    if (index == 1)
        return Region({(size.x - 4.f) / 2.f, 0.f, 4.f, size.y}, 0.f, 12);
    const float h = static_cast<float>(sheet.GetCell(0, 0).text.getCharacterSize());
    // Children 0 and 1 are the sheet and the vertical rule, so child 2 belongs to lineRows entry
    // 0.
    const unsigned k = index - 2;
    const float n = static_cast<float>(lineRows.at(k));
    // The first two rules and the last one are thick; those between them, which close the games,
    // are thin.
    const float t = (k < 2 || k + 1 == lineRows.size()) ? 4.f : 2.f;
    // Centres the rule in its empty row: with h 20, n 1 and t 4 the top is 20 * 1.5 - 2 = 28, and
    // the rule covers 28 to 32.
    return Region({0.f, h * (n + 0.5f) - t / 2.f, size.x, t}, 0.f, 12);
}
