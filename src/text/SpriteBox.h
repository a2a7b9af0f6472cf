#pragma once
// Pictures read from image files the user drops next to the program or into
// the folder "pictures": a sprite scaled to fit (SpriteBox) and a box that
// finds, loads and caches a picture by name, or says which files it wants
// (PictureBox).

#include "box/Box.h"
#include "text/TextBox.h"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <map>
#include <string>
#include <vector>

// The folder searched after the working directory: "pictures".
const std::string& PictureFolder();
// File extensions in the order they are tried; the one that worked last moves
// to the front. Lives for the whole process.
std::vector<std::string>& PictureExtensions();
// Every picture read so far, by name; entries are never removed, so sprites
// may keep pointing at them.
std::map<std::string, sf::Texture>& TextureCache();
// The largest texture side the graphics driver takes, asked once.
unsigned MaximumTextureSize();

// One sprite, scaled uniformly until it touches the box on one axis. A
// picture wider than tall is turned a quarter turn clockwise, so its long
// side runs along the box's height; it then extends to the left of the box
// origin, and the owner's alignment brings it back.
class SpriteBox : public Box {
public:
    void Collect(DrawList& list, const sf::Transform& transform) const override;
    void SetSize(const sf::Vector2f& boxSize) override;
    // The picture's size before scaling, turned when rotated.
    sf::FloatRect GetBounds() const override;
    sf::FloatRect GetRotatedBounds(float angle) const override;

    // Shows `texture`, which must outlive the box, and lays the box out again.
    void SetPicture(const sf::Texture& texture, bool resetRect);
    const sf::Sprite& GetSprite() const { return sprite; }
    // Tints the picture (white: as drawn).
    void SetColor(const sf::Color& color) { sprite.setColor(color); }
    bool IsRotated() const { return rotated; }

private:
    bool rotated = false;
    sf::Sprite sprite;
};

// The picture called `name` (for example "KD"), from the first usable file
// name.ext, ext in PictureExtensions() order, each looked for in the working
// directory and then in PictureFolder(). Without a usable file it shows, in
// place of the picture, the list of files it wants ("need one:" ...) or why
// a file found was too big. Copies share the cached texture.
class PictureBox : public Box {
public:
    PictureBox(const sf::Font& font, const std::string& name);

    // Finds and shows the picture `name`; owners that change the name call it
    // again. Each name is read from disk at most once per process.
    void Load();
    // Shows `texture` without remark.
    void SetTexture(const sf::Texture& texture, bool resetRect);

    unsigned GetChildCount() const override { return 2; }
    // 0 the picture, any other index the text over it.
    Box& GetChild(unsigned index) override;

    std::string name;
    SpriteBox spriteBox;
    // Empty while the picture shows without remark.
    TextBox textBox;

private:
    void Show(const sf::Texture& texture, bool resetRect, const std::string& remark);
};
