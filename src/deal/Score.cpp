#include "deal/Score.h"

#include "table/Table.h"

Score::Score(Table& table, const sf::Font& font)
    : myTable(&table), sheet(font, "", sf::Color::Black, 0.1f, 10, 1.f)
{
    Rebuild();
}

void Score::RecordDeal(const Deal&)
{
    Rebuild();
}

void Score::Rebuild()
{
    unsigned rowCount = 1;
    std::string text = "We\tThey";
    lineRows.clear();
    const auto addEmptyRow = [&] {
        ++rowCount;
        text += "\n\t";
    };
    lineRows.push_back(rowCount);
    addEmptyRow();
    const unsigned contractRow = rowCount++;
    text += "\n";
    text += myTable->deals.empty() ? std::string("\t")
                                   : myTable->CurrentDeal().auction.GetContractText();
    const sf::String contract = sf::String::fromUtf8(text.begin(), text.end());
    const bool isRed = contract.find(sf::String(static_cast<sf::Uint32>(suitSymbols.at(1)))) !=
                           sf::String::InvalidPos ||
                       contract.find(sf::String(static_cast<sf::Uint32>(suitSymbols.at(2)))) !=
                           sf::String::InvalidPos;
    // The empty top row and the one above the line, for points still to come.
    addEmptyRow();
    addEmptyRow();
    lineRows.push_back(rowCount);
    addEmptyRow();
    // Room for the partscores of the rubber, neither side vulnerable.
    addEmptyRow();
    addEmptyRow();

    sheet.SetString(sf::String::fromUtf8(text.begin(), text.end()));
    sheet.ResetRegion();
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
    const unsigned k = index - 2;
    const float n = static_cast<float>(lineRows.at(k));
    const float t = (k < 2 || k + 1 == lineRows.size()) ? 4.f : 2.f;
    return Region({0.f, h * (n + 0.5f) - t / 2.f, size.x, t}, 0.f, 12);
}
