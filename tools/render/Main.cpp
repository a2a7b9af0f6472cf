// vb-render SCENE OUT.png [WIDTH HEIGHT]: renders a scene to a PNG file.
// Without arguments it lists the scenes. Needs a display (Xvfb will do).

#include "Scene.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 5) {
        std::cerr << "usage: vb-render SCENE OUT.png [WIDTH HEIGHT]\nscenes:\n";
        for (const Scene& scene : Scenes())
            std::cerr << "  " << scene.name << ": " << scene.about << "\n";
        return 2;
    }
    const std::string name = argv[1];
    for (const Scene& scene : Scenes()) {
        if (scene.name != name)
            continue;
        sf::Vector2u size = scene.defaultSize;
        if (argc == 5)
            size = {static_cast<unsigned>(std::atoi(argv[3])),
                    static_cast<unsigned>(std::atoi(argv[4]))};
        const sf::Image image = scene.render(size);
        if (!image.saveToFile(argv[2])) {
            std::cerr << "could not write " << argv[2] << "\n";
            return 1;
        }
        return 0;
    }
    std::cerr << "no scene named " << name << "\n";
    return 2;
}
