#pragma once
// Frames painted into a kept picture of the window. After a change only the
// areas where the boxes' drawing changed (ChangedAreas of this frame's
// DrawList against the last one's) are cleared and drawn again, clipped to
// each area; the picture is then shown whole. The first frame, a new size or
// view, and a frame after PaintWhole() paint everything. Without a render
// texture (a driver that has none) every frame is drawn straight and whole.

#include "box/DrawList.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <vector>

class Box;

class FramePainter {
public:
    explicit FramePainter(sf::Color background_) : background(background_) {}

    // Brings the kept picture up to `root` as drawn on `window` with its
    // view, and draws it there. The caller shows the window.
    void Paint(sf::RenderTarget& window, const Box& root);
    // The next frame is painted whole (the window was exposed by something
    // the painter does not see, or the caller wants a fresh start).
    void PaintWhole() { isWholeDue = true; }

    // The kept picture (nothing before the first frame or without one).
    const sf::Texture& Frame() const { return frame.getTexture(); }
    bool HasFrame() const { return hasFrame; }
    // The areas the last frame painted, in window pixels.
    const std::vector<sf::IntRect>& Painted() const { return painted; }

private:
    // Clears `area` and draws what reaches into it.
    void PaintArea(const sf::IntRect& area);

    const sf::Color background;
    sf::RenderTexture frame;
    bool hasFrame = false;
    bool isWholeDue = true;
    sf::Vector2u frameSize;
    DrawList last;
    DrawList next;
    std::vector<sf::IntRect> painted;
};
