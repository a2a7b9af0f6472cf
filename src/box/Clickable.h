#pragma once
// The one gesture of the table's buttons, cards, calls and decks: clickable
// while the game allows it. The widget answers for its whole area (its parts
// never take the pointer), lights up while a click would act, and acts on
// the release. The action only asks for a change of the game; the change is
// applied after the event has been handled, so no widget is destroyed while
// its own handler runs.
//
//   event          | live: allowed, over the widget | otherwise
//   ---------------+--------------------------------+--------------------------------------
//   MovePointer    | lit (hover)                    | normal
//   PressPointer   | lit                            | normal, cancel_pointer
//   DragPointer    | lit                            | normal, cancel_pointer
//   ReleasePointer | normal, Click()                | normal, cancel_pointer
//   CancelPointer  | normal                         | normal
//   cursor         | arrow while allowed            | not-allowed

#include "box/Box.h"

#include <string>

template <class Base> class ClickableBox : public Base {
public:
    using Base::Base;

    // Whether a click would act now.
    virtual bool IsSelectable() const = 0;

    Box* FindItem(const sf::Vector2f& atPos, sf::Vector2f& localPos, const Box* target) override
    {
        localPos = atPos;
        if (atPos == noPos)
            return nullptr;
        return !target || target == this ? this : nullptr;
    }
    sf::Cursor::Type GetCursor(PointerId, const sf::Vector2f&) const override
    {
        return IsSelectable() ? sf::Cursor::Arrow : sf::Cursor::NotAllowed;
    }
    void MovePointer(PointerId, const sf::Vector2f&, const sf::Vector2f& to) override
    {
        Light(IsLive(to));
    }
    void PressPointer(PointerId, const sf::Vector2f& atPos) override
    {
        Require(atPos, "PressPointer");
        Light(true);
    }
    void DragPointer(PointerId, const sf::Vector2f&, const sf::Vector2f& to) override
    {
        Require(to, "DragPointer");
        Light(true);
    }
    void ReleasePointer(PointerId, const sf::Vector2f& atPos) override
    {
        Require(atPos, "ReleasePointer");
        Light(false);
        Click();
    }
    void CancelPointer(PointerId) override { Light(false); }

protected:
    // Lights the widget up (true) or gives it its normal look.
    virtual void Light(bool isLit) = 0;
    // The release's action.
    virtual void Click() = 0;
    // The class named in refusal messages.
    virtual const char* GestureName() const = 0;
    // A local position counts unless it is noPos.
    virtual bool IsLive(const sf::Vector2f& pos) const { return IsSelectable() && pos != noPos; }

private:
    void Require(const sf::Vector2f& pos, const char* operation)
    {
        if (IsLive(pos))
            return;
        Light(false);
        throw cancel_pointer(std::string("not selectable in ") + GestureName() + "::" + operation +
                             "()");
    }
};
