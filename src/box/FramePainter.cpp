#include "box/FramePainter.h"

#include "box/Box.h"

#include <SFML/Graphics/Sprite.hpp>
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

} // namespace

void FramePainter::Paint(sf::RenderTarget& window, const Box& root)
{
    const sf::Vector2u size = window.getSize();
    next.Clear();
    root.Collect(next, sf::Transform::Identity);
    if (size != frameSize) {
        frameSize = size;
        hasFrame = frame.create(size.x, size.y);
        isWholeDue = true;
    }
    painted.clear();
    if (!hasFrame) {
        window.clear(background);
        next.Draw(window, sf::RenderStates::Default);
        painted.push_back({0, 0, static_cast<int>(size.x), static_cast<int>(size.y)});
        std::swap(last, next);
        return;
    }
    if (!IsPixelView(window.getView(), size) || !IsPixelView(frame.getView(), size)) {
        frame.setView(window.getView());
        isWholeDue = true;
    }
    if (isWholeDue) {
        isWholeDue = false;
        frame.clear(background);
        next.Draw(frame, sf::RenderStates::Default);
        painted.push_back({0, 0, static_cast<int>(size.x), static_cast<int>(size.y)});
    } else if (frame.setActive(true)) {
        painted = ChangedAreas(last, next, size);
        for (const sf::IntRect& area : painted)
            PaintArea(area);
    } else {
        // No context to clip in: the next frame starts afresh.
        isWholeDue = true;
    }
    frame.display();
    std::swap(last, next);

    // The picture copied as it is: no blending, pixel for pixel.
    const sf::View kept = window.getView();
    window.setView(sf::View(sf::FloatRect(0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y))));
    sf::RenderStates copy;
    copy.blendMode = sf::BlendNone;
    window.draw(sf::Sprite(frame.getTexture()), copy);
    window.setView(kept);
}

void FramePainter::PaintArea(const sf::IntRect& area)
{
    // OpenGL counts rows from the bottom of the target.
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.left, static_cast<GLint>(frameSize.y) - area.top - area.height, area.width,
              area.height);
    frame.clear(background);
    next.Draw(frame, sf::RenderStates::Default, area);
    frame.setActive(true);
    glDisable(GL_SCISSOR_TEST);
}
