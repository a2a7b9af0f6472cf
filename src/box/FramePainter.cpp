#include "box/FramePainter.h"

#include "box/Box.h"
#include "platform/BackBuffer.h"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>

#include <utility>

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
    target.clear(background);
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
