// vb-render SCENE OUT.png [WIDTH HEIGHT]: renders a scene to a PNG file.
// vb-render --list: the scene names, one a line.
// vb-render --compare SCENE REFERENCE.png [DIFF.png]: renders the scene twice
//   at the reference's size and compares every pixel: the two renderings with
//   each other, then the first with the reference, leaving out only the undo
//   and redo buttons that the table shows. Prints what differs and writes a
//   picture of it to DIFF.png; exits 1 when anything does.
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

std::vector<Scene>& Scenes()
{
    static std::vector<Scene> scenes;
    return scenes;
}

namespace {

constexpr unsigned sceneSeed = 20250611;

struct Rendering {
    sf::Image image;
    // The undo and redo buttons of the last table drawn, while it showed them.
    PixelRects buttons;
};

// Where the table's layout puts the undo and redo buttons it shows now, in
// the pixels of a picture of the table.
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

int Compare(const std::string& name, const char* referencePath, const char* diffPath)
{
    const Scene* scene = FindScene(name);
    if (!scene)
        return 2;
    sf::Image reference;
    if (!reference.loadFromFile(referencePath)) {
        std::cerr << "could not read " << referencePath << "\n";
        return 2;
    }
    const sf::Vector2u size = reference.getSize();
    const Rendering first = Render(*scene, size);
    const Rendering second = Render(*scene, size);
    std::cout << name << " " << size.x << "x" << size.y << ": ";

    const PixelDiff twice = ComparePixels(second.image, first.image, {});
    if (!twice.sameSize || twice.outside > 0 || second.buttons != first.buttons) {
        std::cout << "not the same when rendered twice: " << twice.outside << " pixels differ (box "
                  << Describe(twice.box) << ")\n";
        WriteDiff(diffPath, second.image, first.image, {});
        return 1;
    }

    const PixelDiff diff = ComparePixels(first.image, reference, first.buttons);
    if (!diff.sameSize) {
        std::cout << "rendered at " << first.image.getSize().x << "x" << first.image.getSize().y
                  << ", not at the reference's size\n";
        return 1;
    }
    std::cout << diff.outside << " pixels differ outside the undo/redo buttons (" << diff.inside
              << " inside; buttons masked: " << Describe(first.buttons) << ")\n";
    if (diff.outside == 0)
        return 0;
    std::cout << "  all within " << Describe(diff.box) << "; first at";
    for (const sf::Vector2u& at : diff.first) {
        const sf::Color a = first.image.getPixel(at.x, at.y);
        const sf::Color e = reference.getPixel(at.x, at.y);
        std::cout << " " << at.x << "," << at.y << " (" << int(a.r) << " " << int(a.g) << " "
                  << int(a.b) << " " << int(a.a) << " for " << int(e.r) << " " << int(e.g) << " "
                  << int(e.b) << " " << int(e.a) << ")";
    }
    std::cout << "\n";
    WriteDiff(diffPath, first.image, reference, first.buttons);
    return 1;
}

int Usage()
{
    std::cerr << "usage: vb-render SCENE OUT.png [WIDTH HEIGHT]\n"
                 "       vb-render --list\n"
                 "       vb-render --compare SCENE REFERENCE.png [DIFF.png]\n"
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
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--compare") == 0)
        return Compare(argv[2], argv[3], argc == 5 ? argv[4] : nullptr);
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
