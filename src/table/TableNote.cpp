#include "table/TableNote.h"

#include "core/Assert.h"

#include <algorithm>

namespace {

// Of the room's height: the paper's distance from its edges, and the text's
// from the paper's.
constexpr float inset = 0.12f;
constexpr float pad = 0.18f;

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
    text.SetRegion(GetChildRegion(1, boxSize));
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
