#pragma once
// A stand-in for the display connection of the touch input: the test says
// what the server offers and pushes the touch records it would send.

#include "platform/TouchInput.h"

#include <string>
#include <vector>

class FakeTouchConnection : public TouchConnection {
public:
    bool IsAvailable() const override { return isAvailable; }
    std::string Describe() const override { return description; }
    std::vector<TouchScreen> TouchScreens() override { return screens; }
    bool Select(sf::WindowHandle window) override
    {
        selected.push_back(window);
        return !isRefused;
    }
    bool Read(std::vector<TouchRecord>& records) override
    {
        records.insert(records.end(), pending.begin(), pending.end());
        pending.clear();
        const bool wasChanged = isChanged;
        isChanged = false;
        return wasChanged;
    }

    void Push(const TouchRecord& record) { pending.push_back(record); }

    bool isAvailable = true;
    std::string description = "XInput 2.2 on :7";
    std::vector<TouchScreen> screens;
    bool isRefused = false;
    bool isChanged = false; // reported by the next Read
    std::vector<sf::WindowHandle> selected;
    std::vector<TouchRecord> pending;
};
