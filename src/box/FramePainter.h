#pragma once
// Frames painted into a kept picture of the window. After a change only the
// areas where the boxes' drawing changed (ChangedAreas of this frame's
// DrawList against the last one's) are cleared and drawn again, clipped to
// each area. The first frame, a new size or view, and a frame after
// PaintWhole() paint everything.
//
// Where the driver can show parts of a window's back buffer (the platform's
// ShowBackBufferAreas), the window's back buffer is the kept picture: it is
// never swapped, the areas are painted straight into it and only they are
// shown. Elsewhere the picture is kept in a render texture the size of the
// window, copied to the window whole every frame, and the window swapped.
// Without a render texture either (a driver that has none) every frame is
// drawn straight and whole.

#include "box/DrawList.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <vector>

class Box;

class FramePainter {
public:
    explicit FramePainter(sf::Color background_) : background(background_) {}

    // Brings the picture up to `root` as drawn on `window` with its view, and
    // shows it there: the painted areas of the back buffer, or the whole
    // window after a swap.
    void Show(sf::RenderWindow& window, const Box& root);
    // The render texture's way alone: brings the kept texture up to `root`
    // as drawn on `target` with its view, and draws it there whole. The
    // caller shows the target.
    void Paint(sf::RenderTarget& target, const Box& root);
    // The next frame is painted whole (the window was made again, or the
    // caller wants a fresh start).
    void PaintWhole() { isWholeDue = true; }
    // The next frame shows the whole picture, painted in parts or not (the
    // window system may have lost what the window showed).
    void ShowWhole() { isShowWholeDue = true; }

    // Lets the driver free what it keeps of the last frame painted on
    // `window`'s back buffer (tens of megabytes after a whole frame) rather
    // than hold it until the next frame. For a pause: the next frame takes
    // that memory afresh from the system, once the free heap has gone back
    // to it.
    void LetGoOfDrawnCommands(sf::RenderWindow& window);

    // From the next frame on, the picture is kept in the render texture even
    // where the back buffer could hold it; that frame is painted whole.
    void KeepInTexture();

    // Whether the frames are kept in the window's back buffer (known after
    // the first Show).
    bool IsOnBackBuffer() const { return path == Path::BackBuffer; }
    // Whether there is a kept picture (the back buffer or a render texture).
    bool HasFrame() const { return IsOnBackBuffer() || hasFrame; }
    // The kept picture, with `window` the one the frames are shown on.
    sf::Image Picture(sf::RenderWindow& window) const;
    // The areas the last frame painted, in window pixels.
    const std::vector<sf::IntRect>& Painted() const { return painted; }
    // The areas of the picture the last frame showed on the window.
    const std::vector<sf::IntRect>& Shown() const { return shown; }

private:
    enum class Path { Undecided, BackBuffer, Texture };

    // Paints the back buffer of `window` and shows the painted areas; false
    // when the driver cannot show them.
    bool ShowOnBackBuffer(sf::RenderWindow& window, const Box& root);
    // Brings `target`, `size` pixels large and holding the last frame, up to
    // the next one: whole when `isWhole`, else the changed areas.
    void PaintOn(sf::RenderTarget& target, const sf::Vector2u& size, bool isWhole);
    // Clears `area` of `target` and draws what reaches into it.
    void PaintArea(sf::RenderTarget& target, const sf::IntRect& area);

    const sf::Color background;
    Path path = Path::Undecided;
    sf::RenderTexture frame;
    bool hasFrame = false;
    bool isWholeDue = true;
    bool isShowWholeDue = false;
    // The size of the kept picture: the render texture's or the back buffer's.
    sf::Vector2u frameSize;
    DrawList last;
    DrawList next;
    std::vector<sf::IntRect> painted;
    std::vector<sf::IntRect> shown;
};
