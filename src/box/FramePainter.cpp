#include "box/FramePainter.h"

#include "box/Box.h"
#include "platform/BackBuffer.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>

#include <utility>
#include <algorithm>
#include <cstddef>

namespace {

// A view that maps the target's pixels one to one: the only view under
// which a DrawList's reach is in the target's pixels.
bool IsPixelView(const sf::View& view, const sf::Vector2u& size)
{
    const sf::Vector2f extent(static_cast<float>(size.x), static_cast<float>(size.y));
    return view.getSize() == extent && view.getCenter() == extent / 2.f &&
           view.getRotation() == 0.f && view.getViewport() == sf::FloatRect(0.f, 0.f, 1.f, 1.f);
}

sf::IntRect Everything(const sf::Vector2u& size)
{
    return {0, 0, static_cast<int>(size.x), static_cast<int>(size.y)};
}

// Joins areas whose common rectangle adds at most `slack` pixels to the two,
// until no two join. Each area costs a walk over the drawing list, a draw of
// everything reaching into it (an item over several areas is drawn in each),
// and a copy to the screen with a round trip to the display: a few pixels
// more are cheaper than another area.
void JoinAreas(std::vector<sf::IntRect>& areas, long long slack)
{
    for (bool isJoined = true; isJoined;) {
        isJoined = false;
        for (std::size_t i = 0; i < areas.size() && !isJoined; ++i)
            for (std::size_t j = i + 1; j < areas.size(); ++j) {
                const sf::IntRect both = Enclose(areas[i], areas[j]);
                if (Area(both) <= Area(areas[i]) + Area(areas[j]) + slack) {
                    areas[i] = both;
                    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                    isJoined = true;
                    break;
                }
            }
    }
}

} // namespace

void FramePainter::Show(sf::RenderWindow& window, const Box& root)
{
    if (path == Path::Undecided)
        path = window.setActive(true) && CanShowBackBufferAreas()
                   ? Path::BackBuffer
                   : Path::Texture;
    if (path == Path::BackBuffer) {
        if (ShowOnBackBuffer(window, root))
            return;
        // The driver stopped showing parts: the render texture from now on
        // (a swap leaves the back buffer undefined, so there is no way back).
        KeepInTexture();
    }
    Paint(window, root);
    window.display();
    isShowWholeDue = false;
    shown.assign(1, Everything(window.getSize()));
}

void FramePainter::KeepInTexture()
{
    path = Path::Texture;
    // Made anew at the window's size, and painted whole.
    frameSize = {};
    isWholeDue = true;
}

bool FramePainter::ShowOnBackBuffer(sf::RenderWindow& window, const Box& root)
{
    const sf::Vector2u size = window.getSize();
    next.Clear();
    root.Collect(next, sf::Transform::Identity);
    if (size != frameSize) {
        // The driver learns a window's new size at a swap (letting the
        // context go and taking it again is not enough): one swap, which
        // shows the last picture again, then the back buffer, of the new
        // size, is painted whole.
        window.display();
        frameSize = size;
        isWholeDue = true;
    }
    if (!IsPixelView(window.getView(), size))
        isWholeDue = true;
    const bool isWhole = isWholeDue;
    isWholeDue = false;
    if (!window.setActive(true))
        return false;
    PaintOn(window, size, isWhole);
    std::swap(last, next);

    if (isShowWholeDue || isWhole)
        shown.assign(1, Everything(size));
    else
        shown = painted;
    isShowWholeDue = false;
    std::vector<WindowArea> areas;
    areas.reserve(shown.size());
    for (const sf::IntRect& a : shown)
        areas.push_back({a.left, a.top, a.width, a.height});
    return window.setActive(true) && ShowBackBufferAreas(areas, size.y);
}

void FramePainter::LetGoOfDrawnCommands(sf::RenderWindow& window)
{
    // Mesa's software renderer sorts the drawing of a batch into command
    // lists for each tile of the window, and frees those lists only when
    // the context begins its next batch: after a whole table about 24 MB.
    // Painted into a render texture, a frame ended with a batch of its own,
    // the texture drawn on the window; painted into the back buffer, the
    // frame's own drawing is the last batch, held until the next frame. A
    // triangle whose corners are one point covers no pixel under any
    // transform; drawn, it begins the next batch, and the lists go back.
    // It is untextured and drawn in the default state, as every frame
    // draws shapes, so the renderer compiles nothing for it.
    if (path != Path::BackBuffer || !window.setActive(true))
        return;
    const sf::Vertex point[3];
    window.draw(point, 3, sf::Triangles);
}

void FramePainter::Paint(sf::RenderTarget& target, const Box& root)
{
    const sf::Vector2u size = target.getSize();
    next.Clear();
    root.Collect(next, sf::Transform::Identity);
    if (size != frameSize) {
        frameSize = size;
        hasFrame = frame.create(size.x, size.y);
        isWholeDue = true;
    }
    if (!hasFrame) {
        painted.assign(1, Everything(size));
        target.clear(background);
        next.Draw(target, sf::RenderStates::Default);
        std::swap(last, next);
        return;
    }
    if (!IsPixelView(target.getView(), size) || !IsPixelView(frame.getView(), size)) {
        frame.setView(target.getView());
        isWholeDue = true;
    }
    const bool isWhole = isWholeDue;
    isWholeDue = false;
    PaintOn(frame, size, isWhole);
    frame.display();
    std::swap(last, next);

    // The picture copied as it is: no blending, pixel for pixel.
    const sf::View kept = target.getView();
    target.setView(sf::View(sf::FloatRect(0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y))));
    sf::RenderStates copy;
    copy.blendMode = sf::BlendNone;
    target.draw(sf::Sprite(frame.getTexture()), copy);
    target.setView(kept);
}

void FramePainter::PaintOn(sf::RenderTarget& target, const sf::Vector2u& size, bool isWhole)
{
    painted.clear();
    if (isWhole) {
        target.clear(background);
        next.Draw(target, sf::RenderStates::Default);
        painted.push_back(Everything(size));
    } else if (target.setActive(true)) {
        painted = ChangedAreas(last, next, size);
        if (IsOnBackBuffer())
            // Up to a square of 128 pixels more per join: after a call, 48
            // areas become 4 and the frame takes about half the wall time
            // (BM_FrameAfter, docs/performance.md).
            JoinAreas(painted, 128 * 128);
        for (const sf::IntRect& area : painted)
            PaintArea(target, area);
    } else {
        // No context to clip in: the next frame starts afresh.
        isWholeDue = true;
    }
}

void FramePainter::PaintArea(sf::RenderTarget& target, const sf::IntRect& area)
{
    // OpenGL counts rows from the bottom of the target.
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.left, static_cast<GLint>(frameSize.y) - area.top - area.height, area.width,
              area.height);
    if (IsOnBackBuffer()) {
        // A rectangle of the background, not a clear: llvmpipe clears a
        // scissored area by drawing a quad of its own, which made the frame
        // after a call a quarter dearer (BM_FrameAfter).
        sf::RectangleShape cleared(
            sf::Vector2f(static_cast<float>(area.width), static_cast<float>(area.height)));
        cleared.setPosition(static_cast<float>(area.left), static_cast<float>(area.top));
        cleared.setFillColor(background);
        sf::RenderStates replacing;
        replacing.blendMode = sf::BlendNone;
        target.draw(cleared, replacing);
    } else {
        target.clear(background);
    }
    next.Draw(target, sf::RenderStates::Default, area);
    target.setActive(true);
    glDisable(GL_SCISSOR_TEST);
}

sf::Image FramePainter::Picture(sf::RenderWindow& window) const
{
    if (!IsOnBackBuffer())
        return frame.getTexture().copyToImage();
    // The back buffer. The render window's activation unbinds a render
    // texture's frame buffer left bound in its context (sf::Texture's copy
    // from a window activates it as a plain window, which does not).
    sf::Texture picture;
    const sf::Vector2u size = window.getSize();
    if (!picture.create(size.x, size.y) || !window.setActive(true))
        return {};
    picture.update(window);
    return picture.copyToImage();
}
