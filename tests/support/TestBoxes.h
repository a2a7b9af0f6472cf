#pragma once
// Small boxes for tests of the framework: a leaf with fixed content, a parent
// with explicit child regions, and an interactive probe that records calls.

#include "box/Box.h"

#include <SFML/Graphics/Transform.hpp>

#include <functional>
#include <string>
#include <vector>

// Draws nothing but reports `content` as what it draws. When `isScaled`, every
// component of `content` is multiplied by the box width (content that keeps its
// shape as the box grows, like a text).
class LeafBox : public Box {
public:
    explicit LeafBox(const sf::FloatRect& content_, bool isScaled_ = false)
        : content(content_), isScaled(isScaled_)
    {
    }

    void SetSize(const sf::Vector2f& boxSize) override
    {
        if (boxSize == lastSize)
            return;
        ++setSizeCalls;
        lastSize = boxSize;
    }
    sf::FloatRect Content() const
    {
        if (!isScaled)
            return content;
        const float s = lastSize.x;
        return {content.left * s, content.top * s, content.width * s, content.height * s};
    }
    sf::FloatRect GetBounds() const override { return ShiftBounds(Content(), getPosition()); }
    sf::FloatRect GetRotatedBounds(float angle) const override
    {
        const sf::FloatRect turned =
            sf::Transform().rotate(getRotation() + angle).transformRect(Content());
        return ShiftBounds(turned, RotatePosition(getPosition(), angle));
    }

    sf::FloatRect content;
    bool isScaled;
    int setSizeCalls = 0;
};

// Children are not owned: each is placed at a fixed region.
class ParentBox : public Box {
public:
    void Add(Box& child, const Region& region)
    {
        children.push_back(&child);
        regions.push_back(region);
    }
    unsigned GetChildCount() const override { return static_cast<unsigned>(children.size()); }
    Box& GetChild(unsigned index) override { return *children.at(index); }
    Region GetChildRegion(unsigned index, const sf::Vector2f&) const override
    {
        return regions.at(index);
    }
    void SetSize(const sf::Vector2f& boxSize) override
    {
        if (boxSize != lastSize)
            ++setSizeCalls;
        Box::SetSize(boxSize);
    }

    std::vector<Box*> children;
    std::vector<Region> regions;
    int setSizeCalls = 0;
};

// An interactive leaf that answers FindItem itself and writes every gesture
// call into `calls`, e.g. "press 0 (5, 6)". `onGesture`, when set, runs after
// the call is recorded and may throw to refuse or to ask for a relayout.
class ProbeBox : public Box {
public:
    explicit ProbeBox(std::string name_) : name(std::move(name_)) {}

    Box* FindItem(const sf::Vector2f& atPos, sf::Vector2f& localPos, const Box* target) override
    {
        localPos = atPos;
        if (atPos == noPos)
            return nullptr;
        return (!target || target == this) ? this : nullptr;
    }
    void MovePointer(PointerId pointer, const sf::Vector2f& from, const sf::Vector2f& to) override
    {
        Record("move", pointer, from, to);
    }
    void PressPointer(PointerId pointer, const sf::Vector2f& atPos) override
    {
        Record("press", pointer, atPos);
    }
    void DragPointer(PointerId pointer, const sf::Vector2f& from, const sf::Vector2f& to) override
    {
        Record("drag", pointer, from, to);
    }
    void ReleasePointer(PointerId pointer, const sf::Vector2f& atPos) override
    {
        Record("release", pointer, atPos);
    }
    void CancelPointer(PointerId pointer) override { Record("cancel", pointer); }
    sf::Cursor::Type GetCursor(PointerId, const sf::Vector2f&) const override { return cursor; }

    static std::string Pos(const sf::Vector2f& p)
    {
        if (p == noPos)
            return "noPos";
        return "(" + Num(p.x) + ", " + Num(p.y) + ")";
    }

    std::string name;
    std::vector<std::string> calls;
    std::function<void(const std::string& what)> onGesture;
    sf::Cursor::Type cursor = sf::Cursor::Hand;

private:
    static std::string Num(float v)
    {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.')
            s.pop_back();
        return s;
    }
    void Record(const std::string& what, PointerId pointer, const sf::Vector2f& a = noPos,
                const sf::Vector2f& b = noPos)
    {
        std::string line = what + " " + std::to_string(pointer);
        if (what != "cancel") {
            line += " " + Pos(a);
            if (what == "move" || what == "drag")
                line += " " + Pos(b);
        }
        calls.push_back(line);
        if (onGesture)
            onGesture(what);
    }
};
