// The table's note: the last child while it has a text, inside the far end
// of the viewer's strip, transparent to pointers, and fitted anew to each
// text, also to one shown after the note was hidden.

#include "table/Table.h"

#include "support/Render.h"

#include <gtest/gtest.h>

namespace {

// The note's paper in the table's coordinates.
sf::FloatRect PaperOf(const Table& table)
{
    const sf::FloatRect room = table.note.getLastRegion().border;
    sf::FloatRect paper = table.note.paper.getLastRegion().border;
    paper.left += room.left;
    paper.top += room.top;
    return paper;
}

bool Contains(const sf::FloatRect& outer, const sf::FloatRect& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top &&
           inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
}

TEST(TableNote, ShownInTheViewersStripAndNeverHit)
{
    Table table(ProgramFont());
    table.SetRegion(Region({0.f, 0.f, 1536.f, 864.f}, 0.f, 4));
    const unsigned children = table.GetChildCount();
    EXPECT_TRUE(table.ShowNote("Not saved: folder not writable"));
    EXPECT_FALSE(table.ShowNote("Not saved: folder not writable"));
    ASSERT_EQ(table.GetChildCount(), children + 1);
    EXPECT_EQ(&table.GetChild(children), &table.note);

    const sf::FloatRect strip = table.players.at(static_cast<unsigned>(table.viewer)).getLastRegion().border;
    const sf::FloatRect paper = PaperOf(table);
    EXPECT_GT(paper.width, 0.f);
    EXPECT_TRUE(Contains(strip, paper));
    // The right half of the strip: the viewer's name is in the middle.
    EXPECT_GT(paper.left, strip.left + strip.width / 2.f);

    // A pointer on the note reaches the box under it.
    const sf::Vector2f centre(paper.left + paper.width / 2.f, paper.top + paper.height / 2.f);
    sf::Vector2f local;
    const Box* hit = table.FindItem(centre, local, nullptr);
    EXPECT_NE(hit, &table.note);
    EXPECT_NE(hit, &table.note.paper);
    EXPECT_NE(hit, &table.note.text);

    // Hidden, and shown again with a shorter text: the paper fits it.
    EXPECT_TRUE(table.ShowNote(""));
    EXPECT_EQ(table.GetChildCount(), children);
    EXPECT_TRUE(table.ShowNote("Not saved: disk full"));
    const sf::FloatRect shorter = PaperOf(table);
    EXPECT_LT(shorter.width, paper.width);
    EXPECT_FLOAT_EQ(shorter.left + shorter.width, paper.left + paper.width);
}

// A note that names a file is long: on two lines, broken after its
// semicolon, its letters come out larger than on one line in the same room.
// A short note stays on one line.
TEST(TableNote, ALongNoteTakesTwoLinesWhenTheyReadLarger)
{
    Table table(ProgramFont());
    table.SetRegion(Region({0.f, 0.f, 1536.f, 864.f}, 0.f, 4));
    const std::string note =
        "The evening file was damaged: 11 deals recovered; the file is kept as "
        "evening.pbn.damaged-20261216-150412";
    ASSERT_TRUE(table.ShowNote(note));
    EXPECT_EQ(table.note.GetText(), note);
    EXPECT_EQ(table.note.text.text.getString().toAnsiString(),
              "The evening file was damaged: 11 deals recovered;\n"
              "the file is kept as evening.pbn.damaged-20261216-150412");
    TextBox oneLine(ProgramFont(), note, sf::Color::Black, table.note.text.margin);
    oneLine.SetRegion(table.note.text.getLastRegion());
    EXPECT_GT(table.note.text.text.getCharacterSize(), oneLine.text.getCharacterSize());
    const sf::FloatRect strip = table.players.at(static_cast<unsigned>(table.viewer)).getLastRegion().border;
    EXPECT_TRUE(Contains(strip, PaperOf(table)));

    ASSERT_TRUE(table.ShowNote("Not saved: folder not writable"));
    EXPECT_EQ(table.note.text.text.getString().toAnsiString(), "Not saved: folder not writable");
}

} // namespace
