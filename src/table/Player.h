#pragma once
// A player strip, and who is to act: the strip shows what the table gives it.

#include "box/Clickable.h"
#include "shapes/ShapeBox.h"
#include "text/SpriteBox.h"
#include "text/TextBox.h"

#include <SFML/Graphics/Font.hpp>

#include <cstddef>
#include <string>

class Table;

// A player strip's parts: 0 the name, 1 the picture, 2 the spacer, 3 the turn
// dot. `turn` is (seat - viewer + 4) mod 4: odd turns give a vertical strip.
Region PlayerPartRegion(unsigned index, const sf::Vector2f& size, int turn, bool isActive);

// Where a tag lies in a strip's own frame (w x h, the strip's region): just
// before the strip's parts (`isBefore`) or just after them, `freeBefore` and
// `freeAfter` being the free lengths there, and `length` strip thicknesses
// long. Where the free end is shorter than the tag, the tag keeps inside the
// strip and lies over the end of the parts. A vertical strip's tag reads
// along the strip (the text turns 90 degrees; the region does not).
Region PlayerTagRegion(const sf::Vector2f& size, int turn, float freeBefore, float freeAfter,
                       float length, bool isBefore);

// A strip's role tag: "Declarer", "Dummy", or empty.
std::string PlayerRoleText(bool isDeclarer, bool isDummy);

// A text turned by its region's angle (0 or 90 degrees) and fitted to the
// region as turned: along a vertical strip, the text is as long as the
// region is high.
class TurnedTextBox : public TextBox {
public:
    using TextBox::TextBox;
    void SetRegion(const Region& region) override;
};

// The longest name a strip shows whole, in characters; a longer one is cut
// and ends in "...".
constexpr std::size_t shownNameLength = 24;
// The most characters the players may type for a name.
constexpr std::size_t typedNameLength = 64;
// A strip's label: the seat's name (`given`, UTF-8, cut to shownNameLength;
// empty: `tableName`, the table's own name for the seat), "-", the seat:
// "Tovin-North".
sf::String PlayerLabel(const std::string& given, const std::string& tableName, int seat);
// The label while a name is typed: what is typed (its last characters when
// long) and a caret, "Ann|".
sf::String TypingLabel(const sf::String& typed);

// The name on a strip, which is also the way to rename the seat: a tap lets
// the players type another (Table::SendNameEdit), a person's seat only. It
// lights up while pressed and shows the typing in blue.
//
//   event          | a person's seat                | a robot's
//   ---------------+--------------------------------+---------------------
//   press, drag    | lit                            | cancel_pointer
//   release        | normal, the typing begins      | cancel_pointer
class SeatName : public ClickableBox<AutoTextBox> {
public:
    SeatName(Table& table, int seat, const sf::Font& font);
    bool IsSelectable() const override;
    // Shows `label` as typed (blue) or not; true when that changed (the
    // name is laid out again in place, the strip must follow).
    bool Show(const sf::String& label, bool isTyping);
    bool IsTyping() const { return isTyping; }
    // The label as last shown (the box may hold it a letter a line).
    const sf::String& Shown() const { return shown; }
    Table* myTable; // not owned
    int seat;

protected:
    void Light(bool isLit) override;
    void Click() override;
    const char* GestureName() const override { return "SeatName"; }

private:
    void Colour(sf::Color colour);
    bool isTyping = false;
    sf::String shown;
};

// The picture on a strip, which is also the seat's control: a tap switches
// the seat between a person and a robot (Table::SendSeatToggle); the strip
// shows the person's picture or the robot's. Always live, it lights up
// yellow while pressed. Its touch target reaches `reach` pixels beyond the
// picture on every side, so that a finger finds it on a thin strip.
class SeatPicture : public ClickableBox<PictureBox> {
public:
    SeatPicture(Table& table, int seat, const sf::Font& font, const std::string& name);
    bool IsSelectable() const override { return true; }
    // The table stays where it is; the players move with their vector.
    Table* myTable; // not owned
    int seat;
    float reach = 0.f;

protected:
    void Light(bool isLit) override;
    void Click() override;
    const char* GestureName() const override { return "SeatPicture"; }
    bool IsLive(const sf::Vector2f& pos) const override { return pos != noPos; }
};

// The strip that stands for one seat: picture, name and seat, and a green dot
// while the seat is to act. Its picture is the seat's control (SeatPicture);
// the strip itself takes no input. It shows what the table gives it
// (whether the seat is to act, its tag, whether its side is vulnerable) and
// reads nothing of the game itself.
//
// The dealer's "D" (before the picture), the role tag (after the name) and
// the red edge of a vulnerable side lie over the strip without moving its
// parts: the parts are placed by their own bounds, as they always were, and
// the tags take the free ends of the strip.
class Player : public Box {
public:
    Player(Table& table, const sf::Font& font, int seat, std::string name, std::string pictureName);

    Table& getTable() const { return *myTable; }
    // "Name-Seat", or the seat name alone without a name.
    std::string MakeLabel() const;
    // Shows the seat's name: `given` (the evening's; empty: `name`, the
    // table's), or the name being typed when `typing` is not null; true when
    // that changed (the strip must then be laid out again).
    bool ShowName(const std::string& given, const sf::String* typing);
    // Whether this seat is the one to act, as last shown.
    bool IsActive() const { return isActive; }
    // Shows the seat as to act or not; true when that changed (the strip must
    // then be laid out again: the dot comes or goes and the parts move).
    bool ShowActive(bool isActive);
    // Where the strip lies, seen by `viewer`; true when that changed.
    bool ShowViewer(int viewer);
    // Shows whether the seat deals (the "D" tag), its role (PlayerRoleText;
    // empty: none) and whether its side is vulnerable (the strip edged in
    // red); true when any changed (the strip must then be laid out again).
    bool ShowMarks(bool isDealer, const std::string& role, bool isVulnerable);
    bool IsDealer() const { return isDealer; }
    const std::string& GetRole() const { return role; }
    bool IsVulnerable() const { return isVulnerable; }
    // Shows the robot's picture or the person's; true when that changed
    // (the picture is laid out again in place).
    bool ShowRobot(bool isRobot);
    bool IsRobot() const { return isRobot; }
    // Where Align moved the parts within the strip's region: the parts are
    // drawn (and hit) that far from the region's corner.
    sf::Vector2f PartsOffset() const { return partsOffset; }
    // Points near the picture (within its reach) go to the picture.
    Box* FindItem(const sf::Vector2f& atPos, sf::Vector2f& localPos, const Box* target) override;

    // The name, the picture, the spacer, the dot only while active; then the
    // red edge while vulnerable, the "D" tag (its card and its letter) for
    // the dealer and the role tag while there is one.
    unsigned GetChildCount() const override;
    Box& GetChild(unsigned index) override;
    Region GetChildRegion(unsigned index, const sf::Vector2f& size) const override;
    // What the name, picture, spacer and dot draw: the strip is placed by
    // these alone, so an edge or a tag moves nothing.
    sf::FloatRect GetBounds() const override;
    sf::FloatRect GetRotatedBounds(float angle) const override;
    // Places the strip, then the edge and the tags over the strip's region.
    void Align(const Region& region, const sf::FloatRect& bounds, int code) override;

    Table* myTable; // not owned
    int seat;
    int turn = 0; // (seat - viewer + 4) mod 4
    bool isActive = false;
    std::string name;
    SeatName nameBox;
    SeatPicture picture;
    std::string personPicture; // the picture of the person at the seat
    TransparentBox spacer;
    CircleBox turnDot;
    RectangleBox edge; // the red frame of a vulnerable side
    RectangleBox dealerBack;
    TextBox dealerText;
    RectangleBox roleBack;
    TurnedTextBox roleText;

private:
    // The name, picture, spacer and the dot while active.
    unsigned PartCount() const { return IsActive() ? 4u : 3u; }
    enum Mark { MARK_EDGE, MARK_DEALER_BACK, MARK_DEALER_TEXT, MARK_ROLE_BACK, MARK_ROLE_TEXT };
    // The mark shown k-th after the parts: the edge, the dealer's tag, the role's.
    Mark MarkAt(unsigned k) const;
    Box& MarkBox(Mark mark);
    // A mark's region in the strip's own frame.
    Region MarkRegion(Mark mark, const sf::Vector2f& size) const;

    bool isRobot = false;
    bool isDealer = false;
    std::string role;
    bool isVulnerable = false;
    // Where the strip's parts lie in its region (the offset Align gave them)
    // and the free length before and after them, as last placed.
    sf::Vector2f partsOffset;
    float freeBefore = 0.f;
    float freeAfter = 0.f;
};
