#pragma once
// A scene of the renderer: a name, one line about it, and how to draw it.

#include <SFML/Graphics/Image.hpp>

#include <functional>
#include <string>
#include <vector>

struct Scene {
    std::string name;
    std::string about;
    sf::Vector2u defaultSize;
    std::function<sf::Image(sf::Vector2u size)> render;
};

std::vector<Scene>& Scenes();

// Each scene file registers its scenes with a static instance of this.
struct SceneRegistration {
    explicit SceneRegistration(Scene scene) { Scenes().push_back(std::move(scene)); }
};
