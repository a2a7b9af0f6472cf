// vb-render SCENE OUT.png [WIDTH HEIGHT]: renders a scene to a PNG file.
// vb-render --list: the scene names, one a line.
// vb-render --compare SCENE REFERENCE.png [--same-as EARLIER.png] [--diff DIFF.png]:
//   renders the scene at the reference's size and compares every pixel with
//   EARLIER (the same scene from another run: all of it must match), then
//   with the reference, leaving out only the undo and redo buttons that the
//   table shows and the hands switch of an open table. Prints what differs and draws it in DIFF.png; exits 1 when
//   anything does.
// Without arguments it lists the scenes. Needs a display (Xvfb will do).
// Every scene is drawn right after srand(sceneSeed), so scenes that shuffle
// show the same deals every run.

#include "Compare.h"
#include "Scene.h"

#include "table/Table.h"
#include "support/Render.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>

namespace {

constexpr unsigned sceneSeed = 20250611;

struct Rendering {
    sf::Image image;
    // The undo and redo buttons of the last table drawn, while it showed
    // them, and its hands switch while its hands were open.
    PixelRects buttons;
};

// Where the table's layout puts the undo and redo buttons it shows now, and
// the hands switch of an open table (the pictures of the open table were
// drawn before there was one), in the pixels of a picture of the table.
PixelRects StepButtonPixels(const Table& table)
{
    const sf::FloatRect& border = table.getLastRegion().border;
    const TableLayout layout = LayOutTable(table.GetLayoutInput(table.getLastSize()));
    PixelRects pixels;
    const auto add = [&](const Region& button) {
        pixels.push_back(TouchedPixels(ShiftBounds(button.border, {border.left, border.top})));
    };
    if (table.game.CanUndo())
        add(layout.undoButton);
    if (table.game.CanRedo())
        add(layout.redoButton);
    if (!table.IsPrivateHands())
        add(layout.handsButton);
    return pixels;
}

Rendering Render(const Scene& scene, sf::Vector2u size)
{
    Rendering rendering;
    WatchRenders([&rendering](const sf::Drawable& drawable, sf::Vector2u) {
        if (const auto* table = dynamic_cast<const Table*>(&drawable))
            rendering.buttons = StepButtonPixels(*table);
    });
    std::srand(sceneSeed);
    rendering.image = scene.render(size);
    WatchRenders(nullptr);
    return rendering;
}

const Scene* FindScene(const std::string& name)
{
    for (const Scene& scene : Scenes())
        if (scene.name == name)
            return &scene;
    std::cerr << "no scene named " << name << "\n";
    return nullptr;
}

std::string Describe(const sf::IntRect& r)
{
    std::ostringstream text;
    text << r.width << "x" << r.height << " at " << r.left << "," << r.top;
    return text.str();
}

std::string Describe(const PixelRects& rects)
{
    if (rects.empty())
        return "none";
    std::string text;
    for (const sf::IntRect& r : rects)
        text += (text.empty() ? "" : ", ") + Describe(r);
    return text;
}

void WriteDiff(const char* path, const sf::Image& actual, const sf::Image& expected,
               const PixelRects& masks)
{
    if (!path)
        return;
    if (DiffPicture(actual, expected, masks).saveToFile(path))
        std::cout << "  differences drawn in " << path << "\n";
    else
        std::cerr << "could not write " << path << "\n";
}

// Prints where `diff` lies and the first differing pixels, and draws it.
void Report(const PixelDiff& diff, const sf::Image& actual, const sf::Image& expected,
            const PixelRects& masks, const char* diffPath)
{
    std::cout << "  all within " << Describe(diff.box) << "; first at";
    for (const sf::Vector2u& at : diff.first) {
        const sf::Color a = actual.getPixel(at.x, at.y);
        const sf::Color e = expected.getPixel(at.x, at.y);
        std::cout << " " << at.x << "," << at.y << " (" << int(a.r) << " " << int(a.g) << " "
                  << int(a.b) << " " << int(a.a) << " for " << int(e.r) << " " << int(e.g) << " "
                  << int(e.b) << " " << int(e.a) << ")";
    }
    std::cout << "\n";
    WriteDiff(diffPath, actual, expected, masks);
}

bool Load(sf::Image& image, const char* path)
{
    if (image.loadFromFile(path))
        return true;
    std::cerr << "could not read " << path << "\n";
    return false;
}

// `earlierPath`: the same scene rendered by another run, which must match
// every pixel, masks or not.
int Compare(const std::string& name, const char* referencePath, const char* earlierPath,
            const char* diffPath)
{
    const Scene* scene = FindScene(name);
    sf::Image reference;
    sf::Image earlier;
    if (!scene || !Load(reference, referencePath) || (earlierPath && !Load(earlier, earlierPath)))
        return 2;
    const sf::Vector2u size = reference.getSize();
    const Rendering rendering = Render(*scene, size);
    const sf::Image& image = rendering.image;
    std::cout << name << " " << size.x << "x" << size.y << ": ";
    if (image.getSize() != size) {
        std::cout << "rendered at " << image.getSize().x << "x" << image.getSize().y
                  << ", not at the reference's size\n";
        return 1;
    }
    if (earlierPath) {
        const PixelDiff again = ComparePixels(image, earlier, {});
        if (!again.sameSize || again.outside > 0) {
            std::cout << "not the same as the earlier run " << earlierPath << ": ";
            if (!again.sameSize) {
                std::cout << "that one is " << earlier.getSize().x << "x" << earlier.getSize().y
                          << "\n";
                return 1;
            }
            std::cout << again.outside << " pixels differ\n";
            Report(again, image, earlier, {}, diffPath);
            return 1;
        }
    }
    const PixelDiff diff = ComparePixels(image, reference, rendering.buttons);
    std::cout << diff.outside << " pixels differ outside the buttons masked (" << diff.inside
              << " inside; buttons masked: " << Describe(rendering.buttons) << ")"
              << (earlierPath ? "; the same as the earlier run" : "") << "\n";
    if (diff.outside == 0)
        return 0;
    Report(diff, image, reference, rendering.buttons, diffPath);
    return 1;
}

int Usage()
{
    std::cerr << "usage: vb-render SCENE OUT.png [WIDTH HEIGHT]\n"
                 "       vb-render --list\n"
                 "       vb-render --compare SCENE REFERENCE.png [--same-as EARLIER.png]"
                 " [--diff DIFF.png]\n"
                 "scenes:\n";
    for (const Scene& scene : Scenes())
        std::cerr << "  " << scene.name << ": " << scene.about << "\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const Scene& scene : Scenes())
            std::cout << scene.name << "\n";
        return 0;
    }
    if (argc >= 4 && std::strcmp(argv[1], "--compare") == 0) {
        const char* earlier = nullptr;
        const char* diff = nullptr;
        for (int k = 4; k < argc; k += 2) {
            if (k + 1 < argc && std::strcmp(argv[k], "--same-as") == 0)
                earlier = argv[k + 1];
            else if (k + 1 < argc && std::strcmp(argv[k], "--diff") == 0)
                diff = argv[k + 1];
            else
                return Usage();
        }
        return Compare(argv[2], argv[3], earlier, diff);
    }
    if (argc != 3 && argc != 5)
        return Usage();
    const Scene* scene = FindScene(argv[1]);
    if (!scene)
        return 2;
    sf::Vector2u size = scene->defaultSize;
    if (argc == 5)
        size = {static_cast<unsigned>(std::atoi(argv[3])),
                static_cast<unsigned>(std::atoi(argv[4]))};
    if (!Render(*scene, size).image.saveToFile(argv[2])) {
        std::cerr << "could not write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
