#include "table/TableNote.h"

#include "core/Assert.h"

#include <algorithm>

namespace {

// Of the room's height: the paper's distance from its edges, and the text's
// from the paper's.
constexpr float inset = 0.12f;
constexpr float pad = 0.18f;

// Notes this long or shorter stay on one line.
constexpr std::size_t oneLineLength = 32;

// Where a long note breaks into two lines: the space after a semicolon
// nearest the middle, else the space nearest the middle; npos for a note
// kept on one line.
std::size_t LineBreak(const std::string& note)
{
    if (note.size() <= oneLineLength)
        return std::string::npos;
    const std::size_t middle = note.size() / 2;
    std::size_t best = std::string::npos;
    std::size_t bestAfterSemicolon = std::string::npos;
    const auto nearer = [middle](std::size_t at, std::size_t than) {
        const auto distance = [middle](std::size_t k) { return k > middle ? k - middle : middle - k; };
        return than == std::string::npos || distance(at) < distance(than);
    };
    for (std::size_t k = 1; k + 1 < note.size(); ++k) {
        if (note[k] != ' ')
            continue;
        if (nearer(k, best))
            best = k;
        if (note[k - 1] == ';' && nearer(k, bestAfterSemicolon))
            bestAfterSemicolon = k;
    }
    return bestAfterSemicolon != std::string::npos ? bestAfterSemicolon : best;
}

} // namespace

TableNote::TableNote(const sf::Font& font) : text(font, "", sf::Color::Black, 0.f)
{
    paper.GetShape().setFillColor(sf::Color(255, 250, 220));
    paper.GetShape().setOutlineColor(sf::Color(128, 128, 128));
    paper.GetShape().setOutlineThickness(-1.f);
    paper.ResetRegion();
}

bool TableNote::Show(const std::string& string)
{
    if (string == shown)
        return false;
    shown = string;
    text.text.setString(sf::String::fromUtf8(string.begin(), string.end()));
    // Laid out afresh, on one line or two, when the owner lays the note out.
    lastSize = zero2f;
    return true;
}

Box* TableNote::FindItem(const sf::Vector2f& atPos, sf::Vector2f& localPos, const Box*)
{
    localPos = atPos;
    return nullptr;
}

void TableNote::SetSize(const sf::Vector2f& boxSize)
{
    if (boxSize == lastSize)
        return;
    const sf::VideoMode& video = DesktopVideoMode();
    VB_ASSERT(-1.f*video.width <= boxSize.x && boxSize.x <= video.width);
    VB_ASSERT(-1.f*video.height <= boxSize.y && boxSize.y <= video.height);
    lastSize = boxSize;
    const Region room = GetChildRegion(1, boxSize);
    const sf::String oneLine = sf::String::fromUtf8(shown.begin(), shown.end());
    text.text.setString(oneLine);
    // A long note (a file's name in it) may read larger on two lines: the
    // way with the larger letters is kept. The text is fitted afresh for
    // each try, as its region stays the same.
    const std::size_t cut = LineBreak(shown);
    if (cut != std::string::npos)
        text.SetRegion(Region());
    text.SetRegion(room);
    if (cut != std::string::npos) {
        const unsigned oneLineSize = text.text.getCharacterSize();
        std::string broken = shown;
        broken.replace(cut, 1, "\n");
        text.text.setString(sf::String::fromUtf8(broken.begin(), broken.end()));
        text.SetRegion(Region());
        text.SetRegion(room);
        if (text.text.getCharacterSize() <= oneLineSize) {
            text.text.setString(oneLine);
            text.SetRegion(Region());
            text.SetRegion(room);
        }
    }
    paper.SetRegion(GetChildRegion(0, boxSize));
}

Box& TableNote::GetChild(unsigned index)
{
    if (index == 0)
        return paper;
    if (index == 1)
        return text;
    AssertFail("index < GetChildCount()", __FILE__, __LINE__);
}

Region TableNote::GetChildRegion(unsigned index, const sf::Vector2f& size) const
{
    const float edge = (inset + pad) * size.y;
    if (index == 1)
        return Region({edge, edge, std::max(0.f, size.x - 2.f * edge),
                       std::max(0.f, size.y - 2.f * edge)},
                      0.f, 5);
    // Around the text where its fitting left it: its right end is the room's.
    const sf::FloatRect bounds = text.GetBounds();
    const float width = IsShown() ? std::min(bounds.width + 2.f * pad * size.y,
                                             std::max(0.f, size.x - 2.f * inset * size.y))
                                  : 0.f;
    const float right = std::max(0.f, size.x - inset * size.y);
    return Region({right - width, inset * size.y, width, std::max(0.f, size.y - 2.f * inset * size.y)},
                  0.f, 12);
}
