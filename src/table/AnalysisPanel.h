#pragma once
// What could have been made: the double-dummy analysis of the deal just
// recorded, shown over the score sheet until the next deal's first call.
//
//        ♣  ♦  ♥  ♠  N      tricks each seat takes as declarer, by strain
//  NORTH  8  9 10 10  9
//  EAST   5  4  3  3  4
//  ...
//  Played 4♠ SOUTH: 9 tricks
//  Double dummy: 10 tricks
//  Par 4♠ NS: NS +620
//
// While the analysis runs it says so in place, and "No analysis" when the
// solver refused the deal. A click or tap on it hides it (the table's
// button shows it again). Takes no other input.

#include "box/Clickable.h"
#include "analysis/DealAnalyses.h"
#include "shapes/ShapeBox.h"
#include "table/TableSink.h"
#include "text/TextBox.h"

#include <string>


// The texts of the panel: the grid (cells by tabs, rows by newlines) and
// the lines below it; `message` alone (grid and lines empty) while no
// analysis can be shown.
struct AnalysisText {
    std::string grid;
    std::string lines;
    std::string message;

    bool operator==(const AnalysisText& other) const
    {
        return grid == other.grid && lines == other.lines && message == other.message;
    }
};

// The panel's text for `deal` (recorded) in `state`; `analysis` is read when READY.
AnalysisText MakeAnalysisText(DealAnalyses::State state, const DealRecord& deal,
                              const DealAnalysis& analysis);

class AnalysisPanel : public ClickableBox<RoundedRectangleBox> {
public:
    // A tap on the panel goes to `sink` (it hides the panel).
    AnalysisPanel(TableSink& sink, const sf::Font& font);

    // Shows `text`; false, touching nothing, when it is the text shown.
    // The owner lays the panel out again after a true.
    bool Show(const AnalysisText& text);
    const AnalysisText& Shown() const { return shown; }

    bool IsSelectable() const override { return true; }

    // 0 the grid and 1 the lines below it; 0 the message alone while there
    // is no analysis; none in a panel too small to write in (smaller than
    // minimumTextSize), which stays a blank card over the sheet.
    unsigned GetChildCount() const override;
    static const sf::Vector2f minimumTextSize;
    Box& GetChild(unsigned index) override;
    Region GetChildRegion(unsigned index, const sf::Vector2f& size) const override;

    TableSink* sink; // not owned
    TextSheetBox grid;
    TextLineBox lines;
    TextBox message;

protected:
    void Light(bool isLit) override;
    void Click() override;
    const char* GestureName() const override { return "AnalysisPanel"; }

private:
    AnalysisText shown;
};
