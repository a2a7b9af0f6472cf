// Hit testing and the routing of pointer gestures from the root to a widget.

#include "box/Box.h"

#include "support/Printers.h"
#include "support/TestBoxes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// A root of 200 x 100 with widget A at (10, 10, 50, 40) and widget B at
// (40, 20, 50, 40) on top of it (B overlaps A's right part).
class RoutingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root.Add(a, Region({10.f, 10.f, 50.f, 40.f}, 0.f, 12));
        root.Add(b, Region({40.f, 20.f, 50.f, 40.f}, 0.f, 12));
        root.SetRegion(Region({0.f, 0.f, 200.f, 100.f}, 0.f, 12));
    }

    // Runs `gesture` and returns the message of the cancel_pointer it threw,
    // or "" when it threw none.
    template <typename F>
    static std::string Refusal(F gesture)
    {
        try {
            gesture();
        } catch (const cancel_pointer& e) {
            return e.what();
        }
        return "";
    }

    ParentBox root;
    ProbeBox a{"a"};
    ProbeBox b{"b"};
};

struct HitCase {
    sf::Vector2f at;
    const char* expected; // "a", "b", "root" or "none"
    sf::Vector2f local;
};

TEST_F(RoutingTest, FindItemReturnsTheTopmostBoxUnderThePoint)
{
    const HitCase cases[] = {
        {{10.f, 10.f}, "a", {0.f, 0.f}},    // left and top edges belong to the child
        {{45.f, 30.f}, "b", {5.f, 10.f}},   // overlap: the later child wins
        {{30.f, 30.f}, "a", {20.f, 20.f}},
        {{89.f, 59.f}, "b", {49.f, 39.f}},
        {{90.f, 30.f}, "root", {90.f, 30.f}}, // right edge is outside
        {{50.f, 60.f}, "root", {50.f, 60.f}}, // bottom edge is outside
        {{0.f, 0.f}, "root", {0.f, 0.f}},   // (0, 0) is a real position
    };
    for (const HitCase& c : cases) {
        sf::Vector2f local;
        Box* found = root.FindItem(c.at, local, nullptr);
        const std::string name =
            found == &a ? "a" : found == &b ? "b" : found == &root ? "root" : "none";
        EXPECT_EQ(name, c.expected) << ::testing::PrintToString(c.at);
        EXPECT_EQ(local, c.local) << ::testing::PrintToString(c.at);
    }
}

TEST_F(RoutingTest, FindItemWithTargetAnswersOnlyOnTheHitPath)
{
    sf::Vector2f local;
    EXPECT_EQ(root.FindItem({30.f, 30.f}, local, &a), &a);
    EXPECT_EQ(local, sf::Vector2f(20.f, 20.f));
    // B covers this point, but the search goes on to A below it.
    EXPECT_EQ(root.FindItem({45.f, 30.f}, local, &a), &a);
    EXPECT_EQ(local, sf::Vector2f(35.f, 20.f));
    EXPECT_EQ(root.FindItem({150.f, 30.f}, local, &a), nullptr);
    EXPECT_EQ(local, sf::Vector2f(150.f, 30.f));
    EXPECT_EQ(root.FindItem(noPos, local, &a), nullptr);
    EXPECT_EQ(root.FindItem(noPos, local, nullptr), nullptr);
}

TEST_F(RoutingTest, PressOnBackgroundIsRefusedAndNothingRecorded)
{
    EXPECT_EQ(Refusal([&] { root.PressPointer(0, {150.f, 80.f}); }),
              "item ignored in Box::PressPointer()");
    EXPECT_EQ(Refusal([&] { root.ReleasePointer(0, {150.f, 80.f}); }),
              "pointer not found in Box::ReleasePointer()");
}

TEST_F(RoutingTest, PressOnPlainBoxIsRefused)
{
    ParentBox outer;
    Box plain;
    outer.Add(plain, Region({0.f, 0.f, 50.f, 50.f}, 0.f, 12));
    outer.SetRegion(Region({0.f, 0.f, 100.f, 100.f}, 0.f, 12));
    EXPECT_EQ(Refusal([&] { outer.PressPointer(0, {10.f, 10.f}); }),
              "item ignored in Box::PressPointer()");
}

TEST_F(RoutingTest, GestureStaysWithThePressedWidgetInItsCoordinates)
{
    root.PressPointer(1, {20.f, 20.f});
    // Dragging over B still goes to A, localised by A's region.
    root.DragPointer(1, {20.f, 20.f}, {50.f, 30.f});
    root.ReleasePointer(1, {50.f, 30.f});
    EXPECT_THAT(a.calls, ElementsAre("press 1 (10, 10)", "drag 1 (10, 10) (40, 20)",
                                     "release 1 (40, 20)"));
    EXPECT_THAT(b.calls, IsEmpty());
    EXPECT_EQ(Refusal([&] { root.DragPointer(1, {50.f, 30.f}, {55.f, 30.f}); }),
              "pointer not found in dragItem in Box::DragPointer()");
}

TEST_F(RoutingTest, ReleaseOutsideTheWidgetKeepsTheRootPosition)
{
    root.PressPointer(0, {20.f, 20.f});
    root.ReleasePointer(0, {150.f, 90.f});
    EXPECT_EQ(a.calls.back(), "release 0 (150, 90)");
}

TEST_F(RoutingTest, DragToNoPosEndsTheGesture)
{
    root.PressPointer(0, {20.f, 20.f});
    root.DragPointer(0, {20.f, 20.f}, noPos);
    EXPECT_EQ(a.calls.back(), "drag 0 (10, 10) noPos");
    EXPECT_EQ(Refusal([&] { root.DragPointer(0, {20.f, 20.f}, {21.f, 20.f}); }),
              "pointer not found in dragItem in Box::DragPointer()");
}

TEST_F(RoutingTest, DragFromOutsideTheWidgetIsRefusedAndForgotten)
{
    root.PressPointer(0, {20.f, 20.f});
    EXPECT_EQ(Refusal([&] { root.DragPointer(0, {150.f, 90.f}, {151.f, 90.f}); }),
              "item not found with FindItem() [maybe dragged outside of range] in "
              "Box::DragPointer()");
    EXPECT_EQ(Refusal([&] { root.ReleasePointer(0, {20.f, 20.f}); }),
              "pointer not found in Box::ReleasePointer()");
}

TEST_F(RoutingTest, SecondPressReleasesTheFirstTargetAndIsRefused)
{
    root.PressPointer(0, {20.f, 20.f});
    EXPECT_EQ(Refusal([&] { root.PressPointer(0, {80.f, 50.f}); }),
              "dragItem already exists for pointer in Box::PressPointer()");
    // The old target is released at the new position as the root got it.
    EXPECT_THAT(a.calls, ElementsAre("press 0 (10, 10)", "release 0 (80, 50)"));
    EXPECT_THAT(b.calls, IsEmpty());
    EXPECT_EQ(Refusal([&] { root.ReleasePointer(0, {80.f, 50.f}); }),
              "pointer not found in Box::ReleasePointer()");
}

TEST_F(RoutingTest, PointersAreIndependent)
{
    root.PressPointer(0, {20.f, 20.f});
    root.PressPointer(touchPointerBase, {80.f, 50.f});
    root.ReleasePointer(0, {20.f, 20.f});
    root.DragPointer(touchPointerBase, {80.f, 50.f}, {81.f, 50.f});
    EXPECT_EQ(a.calls.back(), "release 0 (10, 10)");
    EXPECT_EQ(b.calls.back(), "drag 2147483646 (40, 30) (41, 30)");
}

TEST_F(RoutingTest, RefusedPressIsNotRecorded)
{
    a.onGesture = [](const std::string& what) {
        if (what == "press")
            throw cancel_pointer("not selectable in Probe::PressPointer()");
    };
    EXPECT_EQ(Refusal([&] { root.PressPointer(0, {20.f, 20.f}); }),
              "not selectable in Probe::PressPointer()");
    EXPECT_EQ(Refusal([&] { root.ReleasePointer(0, {20.f, 20.f}); }),
              "pointer not found in Box::ReleasePointer()");
}

TEST_F(RoutingTest, ResetRegionFromPressRelaysTheRoot)
{
    std::string cancelMessage;
    a.onGesture = [&](const std::string& what) {
        if (what != "press")
            return;
        reset_region e("changed in Probe::PressPointer()");
        if (!cancelMessage.empty())
            e.SetCancel(cancelMessage);
        throw e;
    };
    const int before = root.setSizeCalls;
    root.PressPointer(0, {20.f, 20.f});
    EXPECT_EQ(root.setSizeCalls, before + 2); // ResetRegion: empty region, then the old one
    root.ReleasePointer(0, {20.f, 20.f});      // the press was recorded

    cancelMessage = "too far in Probe::PressPointer()";
    EXPECT_EQ(Refusal([&] { root.PressPointer(0, {20.f, 20.f}); }), cancelMessage);
    EXPECT_EQ(Refusal([&] { root.ReleasePointer(0, {20.f, 20.f}); }),
              "pointer not found in Box::ReleasePointer()");
}

TEST_F(RoutingTest, ResetRegionFromDragKeepsOrEndsTheGesture)
{
    std::string cancelMessage;
    a.onGesture = [&](const std::string& what) {
        if (what != "drag")
            return;
        reset_region e("range != zero2f in Probe::DragPointer()");
        if (!cancelMessage.empty())
            e.SetCancel(cancelMessage);
        throw e;
    };
    root.PressPointer(0, {20.f, 20.f});
    const int before = root.setSizeCalls;
    root.DragPointer(0, {20.f, 20.f}, {22.f, 20.f});
    EXPECT_EQ(root.setSizeCalls, before + 2);
    cancelMessage = "fract too low in Probe::DragPointer()";
    EXPECT_EQ(Refusal([&] { root.DragPointer(0, {22.f, 20.f}, {24.f, 20.f}); }), cancelMessage);
    EXPECT_EQ(Refusal([&] { root.DragPointer(0, {24.f, 20.f}, {26.f, 20.f}); }),
              "pointer not found in dragItem in Box::DragPointer()");
}

TEST_F(RoutingTest, CancelFromDragForgetsThePointer)
{
    a.onGesture = [](const std::string& what) {
        if (what == "drag")
            throw cancel_pointer("not selectable in Probe::DragPointer()");
    };
    root.PressPointer(0, {20.f, 20.f});
    EXPECT_EQ(Refusal([&] { root.DragPointer(0, {20.f, 20.f}, {22.f, 20.f}); }),
              "not selectable in Probe::DragPointer()");
    EXPECT_EQ(Refusal([&] { root.ReleasePointer(0, {22.f, 20.f}); }),
              "pointer not found in Box::ReleasePointer()");
}

TEST_F(RoutingTest, HoverMovesEnterAndLeaveWidgets)
{
    root.MovePointer(0, {20.f, 20.f}, {25.f, 20.f}); // within A
    root.MovePointer(0, {25.f, 20.f}, {50.f, 30.f}); // from A to B
    root.MovePointer(0, {50.f, 30.f}, noPos);        // out of the window
    root.MovePointer(0, {150.f, 90.f}, {160.f, 90.f}); // background only
    EXPECT_THAT(a.calls, ElementsAre("move 0 (10, 10) (15, 10)", "move 0 (15, 10) noPos"));
    EXPECT_THAT(b.calls, ElementsAre("move 0 noPos (10, 10)", "move 0 (10, 10) noPos"));
}

TEST_F(RoutingTest, HoverOfAPressedPointerForgetsItsGesture)
{
    root.PressPointer(0, {20.f, 20.f});
    root.MovePointer(0, {20.f, 20.f}, {21.f, 20.f});
    EXPECT_EQ(Refusal([&] { root.ReleasePointer(0, {21.f, 20.f}); }),
              "pointer not found in Box::ReleasePointer()");
}

TEST_F(RoutingTest, CancelReachesEveryChild)
{
    root.CancelPointer(3);
    EXPECT_THAT(a.calls, ElementsAre("cancel 3"));
    EXPECT_THAT(b.calls, ElementsAre("cancel 3"));
}

TEST_F(RoutingTest, WheelAndTextAreLoggedAlongThePath)
{
    ::testing::internal::CaptureStderr();
    root.ScrollPointer(0, {45.f, 30.f}, sf::Mouse::VerticalWheel, -1.5f);
    root.EnterText(2, {150.f, 30.f}, 97);
    const std::string log = ::testing::internal::GetCapturedStderr();
    std::ostringstream expected;
    expected << "Box::ScrollPointer this=" << static_cast<const void*>(&root)
             << " pointer=0 atPos={x=45,y=30} wheel=0 delta=-1.5\n"
             << "Box::ScrollPointer this=" << static_cast<const void*>(&b)
             << " pointer=0 atPos={x=5,y=10} wheel=0 delta=-1.5\n"
             << "Box::EnterText this=" << static_cast<const void*>(&root)
             << " pointer=2 atPos={x=150,y=30} unicode=97\n";
    EXPECT_EQ(log, expected.str());
}

// A parent that records its own CancelPointer before handing it down.
class CancelRecordingParent : public ParentBox {
public:
    void CancelPointer(PointerId pointer) override
    {
        cancels.push_back(pointer);
        ParentBox::CancelPointer(pointer);
    }
    std::vector<PointerId> cancels;
};

// Several pointers at once. Root 200 x 100: a group at (0, 0, 100, 100) with
// A (10, 10, 30, 30) and B (50, 10, 30, 30) in it; C at (120, 10, 30, 30).
class SeveralPointersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        group.Add(a, Region({10.f, 10.f, 30.f, 30.f}, 0.f, 12));
        group.Add(b, Region({50.f, 10.f, 30.f, 30.f}, 0.f, 12));
        root.Add(group, Region({0.f, 0.f, 100.f, 100.f}, 0.f, 12));
        root.Add(c, Region({120.f, 10.f, 30.f, 30.f}, 0.f, 12));
        root.SetRegion(Region({0.f, 0.f, 200.f, 100.f}, 0.f, 12));
    }

    ParentBox root;
    CancelRecordingParent group;
    ProbeBox a{"a"};
    ProbeBox b{"b"};
    ProbeBox c{"c"};
};

TEST_F(SeveralPointersTest, CancelGestureSparesTheBoxesOtherPointersHold)
{
    root.PressPointer(1, {20.f, 20.f});  // A
    root.PressPointer(2, {130.f, 20.f}); // C
    root.CancelGesture(2);
    // A goes on; the group above it hands the cancel to B in place of its own.
    EXPECT_THAT(a.calls, ElementsAre("press 1 (10, 10)"));
    EXPECT_THAT(b.calls, ElementsAre("cancel 2"));
    EXPECT_THAT(group.cancels, IsEmpty());
    EXPECT_THAT(c.calls, ElementsAre("press 2 (10, 10)", "cancel 2"));
    EXPECT_THAT(root.HeldPointers(), ElementsAre(1u));
    root.DragPointer(1, {20.f, 20.f}, {22.f, 21.f});
    root.ReleasePointer(1, {22.f, 21.f});
    EXPECT_THAT(a.calls,
                ElementsAre("press 1 (10, 10)", "drag 1 (10, 10) (12, 11)", "release 1 (12, 11)"));

    // Nothing held: the cancel is the plain one, handed to everything.
    root.CancelGesture(3);
    EXPECT_THAT(group.cancels, ElementsAre(3u));
    EXPECT_EQ(a.calls.back(), "cancel 3");
    EXPECT_EQ(b.calls.back(), "cancel 3");
    EXPECT_EQ(c.calls.back(), "cancel 3");
}

TEST_F(SeveralPointersTest, OnlyGesturesOfBoxesGoneFromTheTreeAreDropped)
{
    root.PressPointer(1, {20.f, 20.f});  // A
    root.PressPointer(2, {130.f, 20.f}); // C
    // Laid out elsewhere, A is still in the tree.
    group.regions[0] = Region({12.f, 12.f, 30.f, 30.f}, 0.f, 12);
    group.ResetRegion();
    EXPECT_THAT(root.DropVanishedGestures(), IsEmpty());

    // C leaves the tree: its gesture ends without a call into C.
    root.children.pop_back();
    root.regions.pop_back();
    EXPECT_THAT(root.DropVanishedGestures(), ElementsAre(2u));
    EXPECT_THAT(c.calls, ElementsAre("press 2 (10, 10)"));
    EXPECT_THAT(b.calls, ElementsAre("cancel 2"));
    EXPECT_THAT(a.calls, ElementsAre("press 1 (10, 10)"));
    EXPECT_THAT(root.HeldPointers(), ElementsAre(1u));

    // A made anew in its own place is another box: pointer 1 held the old one.
    a = ProbeBox("new a");
    EXPECT_THAT(root.DropVanishedGestures(), ElementsAre(1u));
    EXPECT_THAT(a.calls, ElementsAre("cancel 1"));
    EXPECT_THAT(root.HeldPointers(), IsEmpty());
    EXPECT_THROW(root.ReleasePointer(1, {20.f, 20.f}), cancel_pointer);
}

// The first rotated child met by a hit test is reported once in the life of
// the process; a fresh process shows it.
TEST(RoutingDeathTest, RotatedChildIsReportedOnce)
{
    auto findTwiceThenExit = [] {
        ParentBox root;
        LeafBox turned({0.f, 0.f, 10.f, 10.f});
        root.Add(turned, Region({0.f, 0.f, 50.f, 50.f}, 90.f, 12));
        root.SetRegion(Region({0.f, 0.f, 100.f, 100.f}, 0.f, 12));
        sf::Vector2f local;
        root.FindItem({5.f, 5.f}, local, nullptr);
        root.FindItem({6.f, 6.f}, local, nullptr);
        std::exit(0);
    };
    const std::string line = "NOT IMPLEMENTED: non-zero angle in Box::FindItem()\n";
    EXPECT_EXIT(findTwiceThenExit(), ::testing::ExitedWithCode(0),
                ::testing::Truly([&](const std::string& err) {
                    const auto first = err.find(line);
                    return first != std::string::npos &&
                           err.find(line, first + 1) == std::string::npos;
                }));
}

} // namespace
