/*
 * Lays out one seat's strip and passes taps on its name and picture to the table. The Show methods
 * store what they are given and return whether it changed, so that the caller knows to lay the
 * strip out again. A layout places the parts by PlayerPartRegion; Align then moves them as a
 * group, records their offset and the free length at either end, and from these places the edge
 * and the tags. The parts come first among the children, so the index of a mark depends on whether
 * the turn dot is present.
 */
#include "table/Player.h"

#include "table/Table.h"

#include "model/Game.h"
#include "model/Names.h"

#include <algorithm>
#include <cmath>

// On a horizontal strip of 200 x 40 the picture takes 0 to 40, the name 48 to 200, and the dot
// starts at -48. The dot thus lies outside the region until Align moves the whole group.
Region PlayerPartRegion(unsigned index, const sf::Vector2f& size, int turn, bool isActive)
{
    const float w = size.x;
    const float h = size.y;
    float f = std::min(w, h);
    const float g = 0.5f * f;
    float o = 1.2f * f;
    const bool isVertical = turn % 2 == 1;
    // A strip too short for the picture and its gap keeps half a picture for the name.
    if (isVertical && g > h - o) {
        // The picture shrinks with its offset, so the gap stays a fifth of the picture. A strip 40
        // wide and 60 high has only 12 left after an offset of 48, less than the 20 wanted: the
        // offset becomes 40 and the picture about 33.
        o = h - g;
        f = o / 1.2f;
    } else if (!isVertical && g > w - o) {
        o = w - g;
        f = o / 1.2f;
    }
    switch (index) {
    case 0:
        return isVertical ? Region({0.f, o, w, h - o}, 0.f, 1) : Region({o, 0.f, w - o, h}, 0.f, 3);
    case 1:
        return isVertical ? Region({0.f, 0.f, w, f}, 0.f, isActive ? 4 : 7)
                          : Region({0.f, 0.f, f, h}, 0.f, isActive ? 4 : 5);
    case 2:
        return isVertical ? Region({0.f, 0.f, w, 0.f}, 0.f, 4) : Region({0.f, 0.f, 0.f, h}, 0.f, 4);
    default:
        return isVertical ? Region({0.f, -o, w, f}, 0.f, 7) : Region({-o, 0.f, f, h}, 0.f, 5);
    }
}

Region PlayerTagRegion(const sf::Vector2f& size, int turn, float freeBefore, float freeAfter,
                       float length, bool isBefore)
{
    const bool isVertical = turn % 2 == 1;
    const float along = isVertical ? size.y : size.x;
    const float t = isVertical ? size.x : size.y; // the strip's thickness
    const float gap = 0.1f * t;
    const float l = length * t;
    // With a strip of 200 x 40 and a length of 0.6, the tag is 24 long and the gap 4. With 50 free
    // before the parts it starts at 22 and ends 4 short of them; with 20 free the sum gives -8, so
    // it starts at 4 and covers their beginning.
    const float start = isBefore ? std::max(gap, freeBefore - gap - l)
                                 : std::min(along - freeAfter + gap, along - gap - l);
    if (isVertical)
        return Region({0.2f * t, start, 0.6f * t, l}, 0.f, 4);
    return Region({start, 0.2f * t, l, 0.6f * t}, 0.f, 4);
}

void TurnedTextBox::SetRegion(const Region& region)
{
    if (region == lastRegion)
        return;
    lastRegion = region;
    // Position and rotation are set before measuring: Align needs the bounds of the text as
    // turned, taken from the origin. A region 24 wide and 80 high at 90 degrees has its text
    // fitted to 80 x 24.
    setPosition(0.f, 0.f);
    setRotation(region.angle);
    const sf::Vector2f size(region.border.width, region.border.height);
    TextBox::SetSize(region.angle == 0.f ? size : sf::Vector2f(size.y, size.x));
    Align(region, GetRotatedBounds(0.f), region.align);
}

std::string PlayerRoleText(bool isDeclarer, bool isDummy)
{
    // If both flags are set, the declarer wins.
    return isDeclarer ? "Declarer" : isDummy ? "Dummy" : "";
}

Player::Player(Table& table, const sf::Font& font, int seat_, std::string name_,
               std::string pictureName)
    : myTable(&table), seat(seat_), name(std::move(name_)), nameBox(table, seat_, font),
      picture(table, seat_, font, pictureName), dealerText(font, "D", sf::Color::White, 0.12f),
      roleText(font, "", sf::Color::White, 0.08f)
{
    spacer.GetShape().setFillColor(sf::Color::Transparent);
    spacer.GetShape().setOutlineColor(sf::Color::Transparent);
    spacer.GetShape().setOutlineThickness(0.f);
    spacer.ResetRegion();
    turnDot.GetShape().setRadius(0.f);
    turnDot.GetShape().setPointCount(30);
    turnDot.GetShape().setFillColor(sf::Color::White);
    turnDot.GetShape().setOutlineColor(sf::Color::Black);
    turnDot.GetShape().setOutlineThickness(-1.f);
    turnDot.ResetRegion();
    turnDot.GetShape().setFillColor(sf::Color::Green);
    turnDot.GetShape().setOutlineThickness(0.f);
    turnDot.ResetRegion();
    // Only the outline is visible, so the strip shows through. Its thickness follows the strip's
    // size and is set in Align.
    edge.GetShape().setFillColor(sf::Color::Transparent);
    edge.GetShape().setOutlineColor(sf::Color::Red);
    // White letters on dark blue: the dealer's tag and the role alike.
    for (RectangleBox* back : {&dealerBack, &roleBack}) {
        back->GetShape().setFillColor(sf::Color(30, 60, 140));
        back->GetShape().setOutlineThickness(0.f);
    }
}

sf::String PlayerLabel(const std::string& given, const std::string& tableName, int seat)
{
    // Decoding comes before the length test, so letters are counted rather than bytes and the cut
    // can't split one. A name of 30 letters keeps its first 23 and gets three dots; the table's
    // own name is not cut.
    sf::String name = sf::String::fromUtf8(given.begin(), given.end());
    if (given.empty())
        name = tableName;
    else if (name.getSize() > shownNameLength)
        name = name.substring(0, shownNameLength - 1) + "...";
    const sf::String seatName = names::seats.at(static_cast<unsigned>(seat));
    return name.isEmpty() ? seatName : name + "-" + seatName;
}

sf::String TypingLabel(const sf::String& typed)
{
    if (typed.getSize() <= shownNameLength)
        return typed + "|";
    // Keeps the end, where the typing goes on: of 30 characters the last 23 stay, starting at
    // index 7.
    return "..." + typed.substring(typed.getSize() - (shownNameLength - 1)) + "|";
}

// The text given here is a placeholder until the first Show. As the remembered label starts empty,
// a first label with any text counts as a change.
SeatName::SeatName(Table& table, int seat_, const sf::Font& font)
    : ClickableBox<AutoTextBox>(font, "junk", sf::Color::Black, 0.05f, 4, 0.8f), myTable(&table),
      seat(seat_)
{
}

bool SeatName::IsSelectable() const
{
    return !myTable->IsRobot(seat);
}

bool SeatName::Show(const sf::String& label, bool isTyping_)
{
    // The label as given: the box may hold it a letter a line.
    if (label == shown && isTyping_ == isTyping)
        return false;
    isTyping = isTyping_;
    shown = label;
    SetString(label);
    // Colour walks the lines the box holds now, so it has to follow SetString.
    Colour(isTyping ? sf::Color::Blue : sf::Color::Black);
    ResetRegion();
    return true;
}

void SeatName::Colour(sf::Color colour)
{
    for (unsigned k = 0; k < GetLineCount(); ++k)
        GetLine(k).text.setFillColor(colour);
}

void SeatName::Light(bool isLit)
{
    // Unlit, the colour depends on isTyping, so a press during typing goes back to blue and not to
    // black.
    Colour(isLit ? sf::Color(190, 140, 0) : isTyping ? sf::Color::Blue : sf::Color::Black);
}

void SeatName::Click()
{
    myTable->SendNameEdit(seat);
}

SeatPicture::SeatPicture(Table& table, int seat_, const sf::Font& font, const std::string& name_)
    : ClickableBox<PictureBox>(font, name_), myTable(&table), seat(seat_)
{
}

void SeatPicture::Light(bool isLit)
{
    // The colour multiplies the picture's own: white leaves it as it is, while 120 in the last
    // channel dims the blue and so tints it yellow.
    spriteBox.SetColor(isLit ? sf::Color(255, 255, 120) : sf::Color::White);
}

void SeatPicture::Click()
{
    myTable->SendSeatToggle(seat);
}

bool Player::ShowRobot(bool isRobot_)
{
    if (isRobot_ == isRobot)
        return false;
    isRobot = isRobot_;
    // The name must be set before Load. personPicture is read when a robot gives way to a person,
    // so it has to be filled by then; a first call with false returns early and keeps the
    // constructor's picture.
    picture.name = isRobot ? "Robot" : personPicture;
    picture.Load();
    picture.ResetRegion();
    return true;
}

Box* Player::FindItem(const sf::Vector2f& atPos, sf::Vector2f& localPos, const Box* target)
{
    if (atPos == noPos || (target != nullptr && target != &picture))
        return Box::FindItem(atPos, localPos, target);
    // The parts are drawn where Align moved them: the point is taken to the
    // parts' frame, and near the picture it is the picture's.
    const sf::Vector2f at = atPos - partsOffset;
    const sf::FloatRect b = picture.getLastRegion().border;
    const float r = picture.reach;
    // This test comes before the ordinary search, so within its reach the picture wins over a
    // neighbouring part.
    if (at.x >= b.left - r && at.x < b.left + b.width + r && at.y >= b.top - r &&
        at.y < b.top + b.height + r) {
        // A point in the margin is pulled to the nearest one on the picture: for a 40 x 40
        // picture, (-6, 20) becomes (0, 20) and (45, 20) becomes (39, 20). The inner max keeps the
        // upper limit from falling below 0, which std::clamp does not allow.
        const sf::Vector2f local(std::clamp(at.x - b.left, 0.f, std::max(0.f, b.width - 1.f)),
                                 std::clamp(at.y - b.top, 0.f, std::max(0.f, b.height - 1.f)));
        return picture.FindItem(local, localPos, target);
    }
    return Box::FindItem(atPos, localPos, target);
}

// Uses the table's own name for the seat, uncut, whatever ShowName was last given.
std::string Player::MakeLabel() const
{
    const std::string seatName = names::seats.at(static_cast<unsigned>(seat));
    return name.empty() ? seatName : name + "-" + seatName;
}

bool Player::ShowName(const std::string& given, const sf::String* typing)
{
    // Typing takes precedence over the given name, and an empty typed text still shows the caret.
    return nameBox.Show(typing != nullptr ? TypingLabel(*typing) : PlayerLabel(given, name, seat),
                        typing != nullptr);
}

bool Player::ShowActive(bool isActive_)
{
    if (isActive_ == isActive)
        return false;
    // This also moves the marks' indices: the first mark is child 3 while the seat is idle and
    // child 4 while it is to act.
    isActive = isActive_;
    return true;
}

bool Player::ShowViewer(int viewer)
{
    // Adding 4 keeps the remainder from going negative: seat 0 seen by viewer 3 gives 1, not -3.
    const int seen = (seat - viewer + 4) % 4;
    if (seen == turn)
        return false;
    turn = seen;
    return true;
}

bool Player::ShowMarks(bool isDealer_, const std::string& role_, bool isVulnerable_)
{
    if (isDealer_ == isDealer && role_ == role && isVulnerable_ == isVulnerable)
        return false;
    if (role_ != role) {
        role = role_;
        roleText.text.setString(role);
    }
    isDealer = isDealer_;
    isVulnerable = isVulnerable_;
    return true;
}

// Skips the marks that are absent. For a vulnerable dealer with a role, 0 is the edge, 1 and 2 the
// dealer's tag, 3 and 4 the role's; without the deal the role moves up to 1 and 2. Each back
// precedes its text, so that drawing in index order leaves the letters on top. The order and the
// counts must agree with GetChildCount.
Player::Mark Player::MarkAt(unsigned k) const
{
    if (isVulnerable) {
        if (k == 0)
            return MARK_EDGE;
        --k;
    }
    if (isDealer) {
        if (k < 2)
            return k == 0 ? MARK_DEALER_BACK : MARK_DEALER_TEXT;
        k -= 2;
    }
    return k == 0 ? MARK_ROLE_BACK : MARK_ROLE_TEXT;
}

Box& Player::MarkBox(Mark mark)
{
    switch (mark) {
    case MARK_EDGE:
        return edge;
    case MARK_DEALER_BACK:
        return dealerBack;
    case MARK_DEALER_TEXT:
        return dealerText;
    case MARK_ROLE_BACK:
        return roleBack;
    default:
        return roleText;
    }
}

unsigned Player::GetChildCount() const
{
    return PartCount() + (isVulnerable ? 1u : 0u) + (isDealer ? 2u : 0u) + (role.empty() ? 0u : 2u);
}

Region Player::MarkRegion(Mark mark, const sf::Vector2f& size) const
{
    if (mark == MARK_EDGE)
        return Region({0.f, 0.f, size.x, size.y}, 0.f, 12);
    const bool isRole = mark == MARK_ROLE_BACK || mark == MARK_ROLE_TEXT;
    // Long enough for the word at the letters' size across the tag.
    const float length = isRole ? 0.4f + 0.2f * static_cast<float>(role.size()) : 0.6f;
    Region region = PlayerTagRegion(size, turn, freeBefore, freeAfter, length, !isRole);
    if (mark == MARK_ROLE_TEXT && turn % 2 == 1)
        region.angle = 90.f; // the word reads along a vertical strip
    return region;
}

// Leaving out the marks also avoids a circle: Align derives the free lengths from these bounds,
// and the tags are placed by the free lengths.
sf::FloatRect Player::GetBounds() const
{
    sf::FloatRect result;
    for (unsigned i = 0; i < PartCount(); ++i)
        result = UniteBounds(result, ChildAt(i).GetBounds());
    return ShiftBounds(result, getPosition());
}

sf::FloatRect Player::GetRotatedBounds(float angle) const
{
    sf::FloatRect result;
    // The parts turn by the strip's own rotation as well, but its position lies in the parent's
    // frame and turns by the given angle alone.
    for (unsigned i = 0; i < PartCount(); ++i)
        result = UniteBounds(result, ChildAt(i).GetRotatedBounds(angle + getRotation()));
    return ShiftBounds(result, RotatePosition(getPosition(), angle));
}

void Player::Align(const Region& region, const sf::FloatRect& bounds, int code)
{
    // Must come first, as the offset below is read from the position it sets.
    Box::Align(region, bounds, code);
    const sf::Vector2f offset = getPosition() - sf::Vector2f(region.border.left, region.border.top);
    const bool isVertical = turn % 2 == 1;
    const float start = isVertical ? offset.y + bounds.top : offset.x + bounds.left;
    const float length = isVertical ? bounds.height : bounds.width;
    const float along = isVertical ? region.border.height : region.border.width;
    // A negative outline grows inward, so the edge stays within the strip. A strip 40 thick gets 3
    // (2.8 rounded), one 20 thick gets the minimum of 2.
    const float thickness = -std::max(2.f, std::round(0.07f * (isVertical ? region.border.width
                                                                           : region.border.height)));
    if (edge.GetShape().getOutlineThickness() != thickness) {
        edge.GetShape().setOutlineThickness(thickness);
        edge.ResetRegion();
    }
    // These three must be stored before the loop below, because GetChildRegion reads them. With
    // 200 along the strip, an offset of 30 and bounds from 10 to 130, the parts start at 40 and
    // leave 40 free at both ends. Parts longer than the strip count as leaving 0.
    partsOffset = offset;
    freeBefore = std::max(0.f, start);
    freeAfter = std::max(0.f, along - start - length);
    // The marks are laid over the strip's region, wherever the parts went.
    for (unsigned i = PartCount(); i < GetChildCount(); ++i)
        GetChild(i).SetRegion(GetChildRegion(i, {region.border.width, region.border.height}));
}

Box& Player::GetChild(unsigned index)
{
    if (index >= PartCount())
        return MarkBox(MarkAt(index - PartCount()));
    switch (index) {
    case 0:
        return nameBox;
    case 1:
        return picture;
    case 2:
        return spacer;
    default:
        return turnDot;
    }
}

Region Player::GetChildRegion(unsigned index, const sf::Vector2f& size) const
{
    if (index < PartCount())
        return PlayerPartRegion(index, size, turn, isActive);
    Region region = MarkRegion(MarkAt(index - PartCount()), size);
    // A mark is drawn shifted by the parts' offset like any child, so the offset is taken off
    // beforehand: with an offset of 30, a tag meant for 22 gets -8 and appears at 22.
    region.border.left -= partsOffset.x;
    region.border.top -= partsOffset.y;
    return region;
}
