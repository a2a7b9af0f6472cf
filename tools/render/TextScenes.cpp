// Text and pictures side by side, each over a light grey patch that shows the
// region it was given: text boxes at several sizes and margins, line
// alignments, captions that turn vertical, a captioned rectangle, a score
// sheet, and picture boxes (one without a file, a portrait and a landscape
// picture made for the scene).

#include "Scene.h"

#include "text/SpriteBox.h"
#include "text/TextBox.h"
#include "support/Render.h"

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The patches use this fill, so the space a text leaves free in its region stays visible.
const sf::Color patchGrey(225, 225, 225);
const sf::Color calmBlue(40, 80, 160);
const sf::Color paleGreen(200, 235, 200);

// Four coloured quarters with a black bar along the top edge, so that a turn
// shows where the picture's top went.
sf::Image MarkedPicture(unsigned width, unsigned height)
{
    // Integer division sets the borders: a 90 by 140 picture splits at column 45 and row 70, and
    // its bar covers rows 0 to 16.
    sf::Image image;
    image.create(width, height);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            const bool left = x < width / 2;
            const bool top = y < height / 2;
            sf::Color c = top ? (left ? sf::Color::Red : sf::Color::Green)
                              : (left ? sf::Color::Blue : sf::Color::Yellow);
            // The bar is tested after the quarter is chosen because it has to paint over both
            // upper quarters; a picture less than 8 pixels high would get none.
            if (y < height / 8)
                c = sf::Color::Black;
            image.setPixel(x, y, c);
        }
    }
    return image;
}

// Makes the scene's pictures in a temporary folder and loads them; the
// texture cache keeps them after the folder is gone.
std::vector<PictureBox> MakePictures()
{
    // The working folder belongs to the whole process, so it is remembered here and put back once
    // the pictures are loaded.
    const fs::path previous = fs::current_path();
    // The process id keeps two galleries running at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("vb-gallery-" + std::to_string(getpid()));
    // This creates the scene's folder along with the picture folder inside it, and has to come
    // before the change of working folder, which fails on a missing path.
    fs::create_directories(dir / PictureFolder());
    fs::current_path(dir);
    // One picture goes straight into the working folder as PNG and the other into the picture
    // folder as JPEG, so the scene covers both places and both formats. Nothing is written for KD,
    // the box without a file.
    MarkedPicture(90, 140).saveToFile("GalleryPortrait.png");
    MarkedPicture(160, 100).saveToFile(PictureFolder() + "/GalleryLandscape.jpg");
    std::vector<PictureBox> pictures{PictureBox(ProgramFont(), "KD"),
                                     PictureBox(ProgramFont(), "GalleryPortrait"),
                                     PictureBox(ProgramFont(), "GalleryLandscape")};
    // Leave the folder before deleting it, or the process would be standing in a directory that no
    // longer exists.
    fs::current_path(previous);
    fs::remove_all(dir);
    return pictures;
}

// One entry of the layout. The box is borrowed from the gallery, and align is handed to the region
// of the box but not to that of its patch.
struct Item {
    Box* box;
    sf::FloatRect place; // in twelfths of the scene's width and height
    int align;
};

class TextGallery : public MainBox {
public:
    // The pictures are made in the initialiser list, so their vector has its final size before the
    // body takes the addresses of its elements.
    TextGallery()
        : small(ProgramFont(), "Vellimor", sf::Color::Black, 0.f),
          padded(ProgramFont(), "Vellimor", sf::Color::Black, 0.1f),
          narrow(ProgramFont(), "Vellimor", calmBlue, 0.25f),
          block(ProgramFont(), "Pass\nDouble\nRedouble", sf::Color::Black, 0.05f),
          lineLeft(ProgramFont(), "Shuffle\nand\ncut", sf::Color::Black, 0.f, 9, 1.f),
          lineCentre(ProgramFont(), "Shuffle\nand\ncut", sf::Color::Black, 0.f, 10, 1.f),
          lineRight(ProgramFont(), "Shuffle\nand\ncut", sf::Color::Black, 0.f, 11, 1.2f),
          autoWide(ProgramFont(), "Order", sf::Color::Black, 0.1f, 10, 1.f),
          autoTall(ProgramFont(), "Order", sf::Color::Black, 0.1f, 10, 1.f),
          autoSquare(ProgramFont(), "North", sf::Color::Black, 0.05f, 4, 1.f),
          contract(ProgramFont(), "3NT", sf::Color::White, 0.1f),
          sheet(ProgramFont(), "", sf::Color::Black, 0.1f, 10, 1.f), pictures(MakePictures())
    {
        contract.GetShape().setFillColor(calmBlue);
        contract.GetShape().setOutlineColor(sf::Color::Red);
        contract.GetShape().setOutlineThickness(4.f);
        contract.ResetRegion();
        // Tabs part the two columns and line breaks the six rows. The last row holds the totals:
        // 60 + 120 = 180 and 500 + 30 + 100 = 630.
        sheet.SetString("We\tThey\n\t500\n60\t\n120\t30\n\t100\n180\t630");
        // The codes are those of lineRight (11), lineLeft (9) and lineCentre (10) above: the
        // numbers of both columns lean towards the middle, and the two headings are centred.
        sheet.SetColumnAlign(0, 11);
        sheet.SetColumnAlign(1, 9);
        sheet.SetCellAlign(0, 0, 10);
        sheet.SetCellAlign(0, 1, 10);
        // Row comes before column, both from 0, so this reddens the 30 beside the 120.
        sheet.GetCell(3, 1).text.setFillColor(sf::Color::Red);

        // Places are left, top, width and height on a 12 by 12 grid. The same word goes into a 6
        // by 1 and a 1 by 5 place to show a caption lying flat and one turned vertical.
        items = {
            {&small, {0, 0, 2, 1}, 4},       {&padded, {2, 0, 4, 2}, 4},
            {&narrow, {6, 0, 3, 3}, 4},      {&block, {9, 0, 3, 3}, 4},
            {&lineLeft, {0, 3, 2, 3}, 4},    {&lineCentre, {2, 3, 2, 3}, 4},
            {&lineRight, {4, 3, 2, 3}, 4},   {&autoWide, {6, 3, 6, 1}, 4},
            {&autoTall, {6, 4, 1, 5}, 4},    {&autoSquare, {7, 4, 2, 2}, 4},
            {&contract, {9, 4, 3, 2}, 4},    {&sheet, {0, 6, 3, 6}, 1},
            {&pictures[0], {3, 7, 3, 5}, 4}, {&pictures[1], {6, 9, 3, 3}, 4},
            {&pictures[2], {9, 7, 3, 5}, 4},
        };
        patches.resize(items.size());
        for (RectangleBox& patch : patches) {
            patch.GetShape().setFillColor(patchGrey);
            patch.GetShape().setOutlineThickness(0.f);
            patch.ResetRegion();
        }
    }
    // A copy's items would still point at the boxes of the gallery it was copied from, so copying
    // is ruled out.
    TextGallery(const TextGallery&) = delete;
    TextGallery& operator=(const TextGallery&) = delete;

    unsigned GetChildCount() const override { return static_cast<unsigned>(2 * items.size()); }
    Box& GetChild(unsigned index) override
    {
        if (index < patches.size())
            return patches[index];
        return *items[index - patches.size()].box;
    }
    Region GetChildRegion(unsigned index, const sf::Vector2f& boxSize) const override
    {
        // Patch and box share an item through the remainder: with 15 items, children 2 and 17 both
        // belong to narrow.
        const Item& item = items[index % items.size()];
        // At 1200 by 800 a twelfth is 100 wide and about 66.7 high, so autoTall at {6, 4, 1, 5}
        // starts at x = 606 and is 88 wide once the gap is taken off both sides.
        const float u = boxSize.x / 12.f;
        const float v = boxSize.y / 12.f;
        const float gap = 6.f;
        const sf::FloatRect border(item.place.left * u + gap, item.place.top * v + gap,
                                   item.place.width * u - 2 * gap, item.place.height * v - 2 * gap);
        return Region(border, 0.f, index < patches.size() ? 12 : item.align);
    }

private:
    TextBox small;
    TextBox padded;
    TextBox narrow;
    TextBox block;
    TextLineBox lineLeft;
    TextLineBox lineCentre;
    TextLineBox lineRight;
    AutoTextBox autoWide;
    AutoTextBox autoTall;
    AutoTextBox autoSquare;
    RectangleTextBox contract;
    TextSheetBox sheet;
    // Must not grow or shrink after the constructor, since items holds addresses of its elements.
    std::vector<PictureBox> pictures;
    std::vector<RectangleBox> patches;
    std::vector<Item> items;
};

sf::Image RenderGallery(sf::Vector2u size)
{
    TextGallery gallery;
    gallery.SetRegion(
        Region({0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y)}, 0.f, 12));
    return RenderToImage(gallery, size);
}

const SceneRegistration text{
    {"text",
     "text boxes, line and auto boxes, a captioned rectangle, a sheet and pictures",
     {1200, 800},
     RenderGallery}};

} // namespace
