#include "table/AnalysisPanel.h"

#include "deal/Call.h"
#include "model/Names.h"

#include <algorithm>

namespace {

std::string Utf8(const sf::String& text)
{
    const std::basic_string<sf::Uint8> utf8 = text.toUtf8();
    return std::string(utf8.begin(), utf8.end());
}

// "4♠", "3N", with "x2" / "x4" as the score sheet writes doubles.
std::string ContractCaption(int level, int strain, int multiplier)
{
    std::string text = Utf8(CallCaption(level, strain));
    if (multiplier == 4)
        text += "x4";
    else if (multiplier == 2)
        text += "x2";
    return text;
}

std::string Tricks(unsigned count)
{
    return std::to_string(count) + (count == 1 ? " trick" : " tricks");
}

// "NS", "EW", or the one seat that declares it.
std::string Declarers(unsigned seats)
{
    if (seats == 0x5u)
        return "NS";
    if (seats == 0xAu)
        return "EW";
    std::string text;
    for (unsigned seat = 0; seat < 4; ++seat)
        if (seats & (1u << seat))
            text += names::SeatUpper(seat);
    return text;
}

std::string ParLine(const ParResult& par)
{
    if (par.contracts.empty())
        return "Par: pass";
    std::string text = "Par ";
    for (std::size_t k = 0; k < par.contracts.size(); ++k) {
        const ParContract& c = par.contracts[k];
        if (k > 0)
            text += ", ";
        text += ContractCaption(c.level, c.strain, c.doubled ? 2 : 1) + " " + Declarers(c.seats);
    }
    const int score = par.score;
    text += ": " + std::string(score < 0 ? "EW +" : "NS +") +
            std::to_string(score < 0 ? -score : score);
    return text;
}

} // namespace

AnalysisText MakeAnalysisText(DealAnalyses::State state, const DealRecord& deal,
                              const DealAnalysis& analysis)
{
    AnalysisText text;
    if (state == DealAnalyses::FAILED) {
        text.message = "No analysis";
        return text;
    }
    if (state != DealAnalyses::READY) {
        text.message = "Analysis not ready";
        return text;
    }
    // Strains in the bidding box's order, seats from North by their
    // initials: the six columns are equally wide, and a whole seat name
    // would hold the counts to a third of the size.
    for (int strain = 0; strain < NUM_STRAINS; ++strain)
        text.grid += "\t" + Utf8(CallCaption(1, strain).substring(1));
    for (unsigned seat = 0; seat < 4; ++seat) {
        text.grid += "\n" + names::SeatUpper(seat).substr(0, 1);
        for (unsigned strain = 0; strain < NUM_STRAINS; ++strain)
            text.grid += "\t " + std::to_string(analysis.table.tricks[seat][strain]) + " ";
    }

    const Contract contract = ContractOf(deal);
    if (IsPassedOut(deal)) {
        text.lines = "Passed out";
    } else if (contract.level == 0 || !IsAuctionDone(deal)) {
        text.lines = "Ended in the auction";
    } else {
        const std::string played =
            "Played " + ContractCaption(contract.level, contract.strain, contract.multiplier) +
            " " + names::SeatUpper(static_cast<unsigned>(contract.declarer)) + ": ";
        const unsigned won = TricksWon(deal)[0];
        text.lines = played + (IsPlayComplete(deal) ? Tricks(won)
                               : deal.claimed       ? Tricks(won) + " with a claim"
                                                    : "ended at " + Tricks(won));
        const int dd = analysis.table.tricks[static_cast<unsigned>(contract.declarer)]
                                            [static_cast<unsigned>(contract.strain)];
        text.lines += "\nDouble dummy: " + Tricks(static_cast<unsigned>(dd));
    }
    text.lines += "\n" + ParLine(analysis.par);
    return text;
}

AnalysisPanel::AnalysisPanel(TableSink& sink_, const sf::Font& font)
    : sink(&sink_), grid(font, "", sf::Color::Black, 0.f, 10, 1.2f),
      lines(font, "", sf::Color::Black, 0.05f, 9, 1.2f), message(font, "", sf::Color::Black, 0.1f)
{
    shape.setOutlineColor(sf::Color::Black);
    shape.setOutlineThickness(-2.f);
    Light(false);
}

bool AnalysisPanel::Show(const AnalysisText& text)
{
    if (text == shown)
        return false;
    shown = text;
    if (!text.message.empty()) {
        message.text.setString(sf::String::fromUtf8(text.message.begin(), text.message.end()));
        message.ResetRegion();
        return true;
    }
    grid.SetString(sf::String::fromUtf8(text.grid.begin(), text.grid.end()));
    // No margin of the sheet's own: the panel keeps one round it. Seats to
    // the left, counts centred (with a space either side, so that two-figure
    // counts in neighbouring columns stay apart).
    grid.SetColumnAlign(0, 9);
    // Diamonds and hearts in red, as on the cards and in the bidding box.
    for (unsigned row = 0; row < grid.GetRowCount(); ++row)
        for (unsigned column : {2u, 3u})
            if (column < grid.GetColumnCount())
                grid.GetCell(row, column).text.setFillColor(sf::Color::Red);
    grid.ResetRegion();
    lines.SetString(sf::String::fromUtf8(text.lines.begin(), text.lines.end()));
    lines.ResetRegion();
    return true;
}

// Below this even the smallest letters of the message would not fit.
const sf::Vector2f AnalysisPanel::minimumTextSize(60.f, 30.f);

unsigned AnalysisPanel::GetChildCount() const
{
    if (lastSize.x < minimumTextSize.x || lastSize.y < minimumTextSize.y)
        return 0;
    return shown.message.empty() ? 2u : 1u;
}

Box& AnalysisPanel::GetChild(unsigned index)
{
    if (!shown.message.empty())
        return message;
    return index == 0 ? static_cast<Box&>(grid) : static_cast<Box&>(lines);
}

Region AnalysisPanel::GetChildRegion(unsigned index, const sf::Vector2f& size) const
{
    const float m = 0.04f * std::min(size.x, size.y);
    const float w = std::max(0.f, size.x - 2.f * m);
    const float h = std::max(0.f, size.y - 2.f * m);
    if (!shown.message.empty())
        return Region({m, m, w, h}, 0.f, 4);
    // The grid takes the upper part, the three lines below it.
    const float gridHeight = 0.62f * h;
    if (index == 0)
        return Region({m, m, w, gridHeight}, 0.f, 4);
    return Region({m, m + gridHeight, w, h - gridHeight}, 0.f, 4);
}

void AnalysisPanel::Light(bool isLit)
{
    shape.setFillColor(isLit ? sf::Color(255, 255, 200) : sf::Color(250, 250, 240));
}

void AnalysisPanel::Click()
{
    sink->SendAnalysisToggle();
}
