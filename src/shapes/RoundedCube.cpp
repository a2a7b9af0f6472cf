/*
 * Builds a slab with depth from a stack of identical rounded rectangles and fits it, with any
 * child boxes, into a given box. SetSize solves for the largest face whose depth still fits, sizes
 * the layers and hands over to SetDepth, which turns angle and ratio into an offset, picks the
 * layer count and has ArrangeLayers spread the copies. Layer 0 is the model for the others, so
 * style changes belong there and reach the rest at the next layout. Drawing and bounds then read
 * the finished stack.
 */
#include "shapes/ShapeBox.h"

#include "box/DrawList.h"

#include <SFML/Graphics/RenderTarget.hpp>

#include <algorithm>
#include <cmath>

namespace {

const double pi = 3.14159265358979323846;

} // namespace

namespace sf {

RoundedCube::RoundedCube() : layers(1, RoundedRectangleShape({0.f, 0.f}, 0.1f, 7)), offset(0.f, 0.f)
{
}

void RoundedCube::ArrangeLayers()
{
    // With one layer there is nothing to spread, and the division by count - 1 below would be by
    // zero.
    const std::size_t count = layers.size();
    if (count < 2)
        return;
    const Vector2f p0 = layers[0].getPosition();
    for (std::size_t n = 1; n < count; ++n) {
        // The copy brings the neighbour's position along as well as its style, so the position is
        // set afresh from p0. With 11 layers and an offset of (0, 30) they lie 3 apart, the last
        // exactly at p0 + offset.
        layers[n] = layers[n - 1];
        layers[n].setPosition(p0 + offset * static_cast<float>(n) / static_cast<float>(count - 1));
    }
}

void RoundedCube::SetDepth(float angle, float depthRatio)
{
    const RoundedRectangleShape& front = layers.at(0);
    const double g =
        std::max(front.getSize().x, front.getSize().y) * static_cast<double>(depthRatio);
    const double a = angle * pi / 180.0;
    offset = {static_cast<float>(g * std::sin(a)), static_cast<float>(g * std::cos(a))};
    if (offset == Vector2f(0.f, 0.f)) {
        layers.resize(1);
    } else {
        const double m = std::sqrt(static_cast<double>(offset.x) * offset.x +
                                   static_cast<double>(offset.y) * offset.y);
        const double o = std::abs(layers.back().getOutlineThickness());
        std::size_t count = 2; // without an outline the layer spacing is undefined
        if (o > 0.0) {
            const double cubeScale = std::max(getScale().x, getScale().y);
            const double layerScale = std::max(front.getScale().x, front.getScale().y);
            // One gap per three outline thicknesses of depth: at scale 1, a depth of 30 and an
            // outline of 1 give e = 10, so 11 layers. Below one gap the count stays 2, front and
            // back.
            const double e = std::trunc(cubeScale * (m / 3.0 / o) * layerScale);
            if (e >= 1.0)
                count = static_cast<std::size_t>(e) + 1;
        }
        // This may reallocate the vector, so `front` must not be used from here on.
        layers.resize(count, layers.front());
    }
    ArrangeLayers();
}

void RoundedCube::draw(RenderTarget& target, RenderStates states) const
{
    states.transform *= getTransform();
    for (std::size_t n = layers.size(); n-- > 0;)
        target.draw(layers[n], states);
}

} // namespace sf

RelativeCubeBox::RelativeCubeBox(float faceAspect, float depth, float angle)
    : aspect(faceAspect), depthRatio(depth), depthAngle(angle)
{
    sf::RoundedRectangleShape& front = cube.layers.at(0);
    front.setFillColor(sf::Color::White);
    front.setOutlineColor(sf::Color::Black);
    front.setOutlineThickness(-1.f);
    ResetRegion();
}

void RelativeCubeBox::SetDepthAngle(float angle)
{
    depthAngle = angle;
    ResetRegion();
}

float RelativeCubeBox::GetOutlineThickness() const
{
    return cube.layers.at(0).getOutlineThickness();
}

void RelativeCubeBox::SetSize(const sf::Vector2f& boxSize)
{
    if (boxSize == lastSize)
        return;
    lastSize = boxSize;
    // A positive t needs room outside the face (pad), a negative one takes it from inside (inset):
    // t = 2 gives pad 2 and inset 0, t = -1 gives pad 0 and inset 1.
    const float t = GetOutlineThickness();
    const float pad = std::max(t, 0.f);
    const float inset = std::abs(t) - pad;
    const double a = depthAngle * pi / 180.0;

    // The depth runs along the face's longer side times depthRatio, to either
    // side, so both budgets use its full length on that axis.
    const double widthBudget = std::max(boxSize.x - 2.f * pad, 0.f);
    const double heightBudget = std::max(boxSize.y - 2.f * pad, 0.f);
    const double depthPerHeight = std::max<double>(aspect, 1.0) * depthRatio;
    // Face and depth both grow with the face height, so each budget is divided by what one unit of
    // height costs on its axis. A 100 by 100 box with aspect 0.5, ratio 0.25, angle 0 and no pad
    // allows 200 by width and 80 by height: the face is 40 by 80 and the depth 20.
    const double heightForWidth = widthBudget / (aspect + depthPerHeight * std::abs(std::sin(a)));
    const double heightForHeight = heightBudget / (1.0 + depthPerHeight * std::abs(std::cos(a)));
    const double faceHeight = std::min(heightForWidth, heightForHeight);
    const sf::Vector2f face(static_cast<float>(faceHeight * aspect),
                            static_cast<float>(faceHeight));

    for (sf::RoundedRectangleShape& layer : cube.layers)
        if (layer.getSize() != face)
            layer.setSize(face);
    // Runs before SetDepth because that reads the outline of the last layer, which must first take
    // over layer 0's current thickness.
    cube.ArrangeLayers();
    cube.SetDepth(depthAngle, depthRatio);
    cube.setPosition(pad, pad);

    const sf::Vector2f inner(std::max(face.x - 2.f * inset, 0.f),
                             std::max(face.y - 2.f * inset, 0.f));
    // The same as pad + inset, the distance from the box's corner to the area inside the face's
    // outline.
    const float shift = std::abs(t);
    for (unsigned i = 0; i < GetChildCount(); ++i) {
        Region r = GetChildRegion(i, inner);
        r.border.left += shift;
        r.border.top += shift;
        GetChild(i).SetRegion(r);
    }
}

sf::FloatRect RelativeCubeBox::GetBounds() const
{
    // The layers are equal in size and lie on a straight line, so the two end ones enclose those
    // between.
    const sf::RoundedRectangleShape& front = cube.layers.front();
    const sf::RoundedRectangleShape& back = cube.layers.back();
    return Enclose(ShiftBounds(front.getLocalBounds(), front.getPosition()),
                   ShiftBounds(back.getLocalBounds(), back.getPosition()));
}

sf::FloatRect RelativeCubeBox::GetRotatedBounds(float angle) const
{
    const float a = getRotation() + angle;
    // Only the cube's placement is copied; the drawn cube keeps its rotation.
    sf::Transformable placement(cube);
    // Replaces the cube's own rotation rather than adding to it; at a total of zero the cube's
    // rotation stays as it is.
    if (a != 0.f)
        placement.setRotation(a);
    const sf::Transform& transform = placement.getTransform();
    const sf::RoundedRectangleShape& front = cube.layers.front();
    const sf::RoundedRectangleShape& back = cube.layers.back();
    const sf::FloatRect bounds = Enclose(transform.transformRect(front.getGlobalBounds()),
                                         transform.transformRect(back.getGlobalBounds()));
    return ShiftBounds(bounds, RotatePosition(getPosition(), angle));
}

void RelativeCubeBox::Collect(DrawList& list, const sf::Transform& transform) const
{
    // As the cube draws itself: the last layer first, the front face on top.
    const sf::Transform layers = transform * getTransform() * cube.getTransform();
    for (std::size_t n = cube.layers.size(); n-- > 0;)
        list.Add(DrawOwner(static_cast<unsigned>(n)), cube.layers[n], layers);
    Box::Collect(list, transform);
}
