/*
 * Finds pictures by name, keeps their textures for the whole process and shows them scaled to a
 * box, with text for what went wrong. A picture box loads on construction: it looks in the shared
 * cache, then tries files by extension, and hands the texture to its sprite box, which turns wide
 * pictures upright. Sprites only point to their textures, so cache entries must stay in place
 * while boxes use them.
 */
#include "text/SpriteBox.h"

#include "box/DrawList.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Transform.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

namespace {

// Reads an image the user may have dropped in: anything but a readable,
// non-empty regular file holding a decodable picture counts as absent.
bool ReadImage(const std::string& path, sf::Image& image)
{
    // With an error code passed in, a missing or unreachable path gives false instead of throwing.
    std::error_code error;
    // A folder or a pipe with a picture's name is not a picture (and a pipe would block).
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    if (bytes.empty() || in.bad())
        return false;
    if (!image.loadFromMemory(bytes.data(), bytes.size()))
        return false;
    return image.getSize().x > 0 && image.getSize().y > 0;
}

} // namespace

const std::string& PictureFolder()
{
    static const std::string folder = "pictures";
    return folder;
}

// The list is shared and can be changed: loading a picture reorders it.
std::vector<std::string>& PictureExtensions()
{
    static std::vector<std::string> extensions = {"bmp", "dds", "jpg", "png", "tga", "psd"};
    return extensions;
}

std::map<std::string, sf::Texture>& TextureCache()
{
    // A map's entries don't move when others are added, so the sprites' pointers stay valid as the
    // cache grows.
    static auto* cache = new std::map<std::string, sf::Texture>; // never freed: sprites point in
    return *cache;
}

unsigned MaximumTextureSize()
{
    static const unsigned size = sf::Texture::getMaximumSize();
    return size;
}

void SpriteBox::Collect(DrawList& list, const sf::Transform& transform) const
{
    // The box's own transform is applied first, then the one passed in.
    list.Add(DrawOwner(), sprite, transform * getTransform());
}

void SpriteBox::SetSize(const sf::Vector2f& boxSize)
{
    if (boxSize == lastSize)
        return;
    lastSize = boxSize;
    const sf::FloatRect b = GetBounds();
    // One scale for both directions keeps the picture's proportions. A 200 by 100 picture counts
    // as 100 by 200 once turned, so in a 50 by 80 box the scale is min(0.5, 0.4) = 0.4. Empty
    // bounds would divide by zero, so the scale is then left alone.
    if (b.width > 0.f && b.height > 0.f) {
        const float s = std::min(boxSize.x / b.width, boxSize.y / b.height);
        sprite.setScale(s, s);
    }
}

// These bounds leave out the scale, so SetSize can compute a new one without the old one building
// up in it. Width and height change places for a turned picture.
sf::FloatRect SpriteBox::GetBounds() const
{
    const sf::FloatRect local = sprite.getLocalBounds();
    if (!rotated)
        return local;
    return {local.top, local.left, local.height, local.width};
}

sf::FloatRect SpriteBox::GetRotatedBounds(float angle) const
{
    const float a = getRotation() + angle;
    // Turning is added to the sprite's own quarter turn, never put in its place.
    const sf::FloatRect b = a == 0.f ? sprite.getGlobalBounds()
                                     : (sf::Transform().rotate(a) * sprite.getTransform())
                                           .transformRect(sprite.getLocalBounds());
    return ShiftBounds(b, RotatePosition(getPosition(), angle));
}

void SpriteBox::SetPicture(const sf::Texture& texture, bool resetRect)
{
    // The texture has to be set before the bounds are read, since they decide the turn. A square
    // picture stays as it is. The texture must outlive this sprite.
    sprite.setTexture(texture, resetRect);
    const sf::FloatRect local = sprite.getLocalBounds();
    rotated = local.width > local.height;
    sprite.setRotation(rotated ? 90.f : 0.f);
    ResetRegion();
}

PictureBox::PictureBox(const sf::Font& font, const std::string& name_)
    : name(name_), textBox(font, "", sf::Color::Black, 0.f)
{
    Load();
}

Box& PictureBox::GetChild(unsigned index)
{
    if (index == 0)
        return spriteBox;
    return textBox;
}

void PictureBox::SetTexture(const sf::Texture& texture, bool resetRect)
{
    Show(texture, resetRect, "");
}

void PictureBox::Show(const sf::Texture& texture, bool resetRect, const std::string& remark)
{
    spriteBox.SetPicture(texture, resetRect);
    textBox.text.setString(remark);
    textBox.ResetRegion();
    ResetRegion();
}

void PictureBox::Load()
{
    auto& cache = TextureCache();
    const auto cached = cache.find(name);
    if (cached != cache.end()) {
        SetTexture(cached->second, true);
        return;
    }
    // An empty name gets an empty texture of its own in the cache, and no file is looked for.
    if (name.empty()) {
        SetTexture(cache[name], true);
        return;
    }

    std::string message;
    std::string wanted = "need one:";
    std::vector<std::string>& extensions = PictureExtensions();
    for (std::size_t e = 0; e < extensions.size(); ++e) {
        const std::string file = name + "." + extensions[e];
        // Each extension is tried beside the program's working folder first, then in the picture
        // folder, before the next extension has its turn.
        for (const std::string& prefix : {std::string(), PictureFolder() + "/"}) {
            sf::Image image;
            if (!ReadImage(prefix + file, image))
                continue;
            const unsigned maxDim = std::max(image.getSize().x, image.getSize().y);
            const unsigned maxTex = MaximumTextureSize();
            if (maxTex >= maxDim) {
                // The texture is loaded directly into its cache entry, because the sprite will
                // keep that address.
                sf::Texture& texture = cache[name];
                const bool isLoadSuccess = texture.loadFromImage(image);
                if (!isLoadSuccess)
                    cache.erase(name);
                VB_ASSERT(isLoadSuccess);
                // The extension that worked moves to the front, so later pictures try it first:
                // after a png is found, the order starts with png and bmp takes its old place. The
                // return below ends the loop, so the swap skips nothing.
                std::swap(extensions[e], extensions[0]);
                Show(texture, true, message);
                return;
            }
            // Only the first oversized file is reported. The search goes on, and if a smaller file
            // turns up, this message is shown along with that picture.
            if (message.empty())
                message = "\n" + file + "\nhas " + std::to_string(maxDim) +
                          "\npixels;\ntoo big for\ngraphics\ncard with\n" + std::to_string(maxTex);
        }
        wanted += "\n" + file;
    }
    // Nothing usable was found, and nothing was cached, so another box with this name searches the
    // files again. A size message takes precedence over the list of wanted files.
    textBox.text.setString(message.empty() ? wanted : message);
    textBox.ResetRegion();
    ResetRegion();
}
