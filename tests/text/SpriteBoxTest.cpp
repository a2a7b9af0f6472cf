// Pictures: the file search, the shared cache, the explanation texts and
// the quarter turn. Each test works in a fresh temporary directory.

#include "text/SpriteBox.h"

#include "support/Printers.h"
#include "support/Render.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The order each test starts from: SetUp copies it into PictureExtensions() and NeedOne lists it.
// The expected orders and search results below depend on "bmp" standing first and "png" fourth.
const std::vector<std::string> initialExtensions = {"bmp", "dds", "jpg", "png", "tga", "psd"};

// Builds the explanation expected while the extensions are in their initial order, one file per
// line: "JS" gives "need one:", then JS.bmp, JS.dds and so on to JS.psd. It does not look at
// PictureExtensions(), so it no longer matches once a load has changed the order.
std::string NeedOne(const std::string& name)
{
    std::string text = "need one:";
    for (const std::string& e : initialExtensions)
        text += "\n" + name + "." + e;
    return text;
}

// Makes a one-colour image. The tests tell such files apart by size alone, so files competing in
// one search need different sizes.
sf::Image Plain(unsigned width, unsigned height, sf::Color color = sf::Color::Red)
{
    sf::Image image;
    image.create(width, height, color);
    return image;
}

// Quadrants red (top left), green (top right), blue (bottom left), yellow.
sf::Image Quadrants(unsigned width, unsigned height)
{
    sf::Image image;
    image.create(width, height);
    // Integer halves decide the quadrant. At 40 by 20, pixel (19, 9) is still red, (20, 9) is
    // green and (19, 10) is blue.
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            image.setPixel(x, y,
                           y < height / 2 ? (x < width / 2 ? sf::Color::Red : sf::Color::Green)
                                          : (x < width / 2 ? sf::Color::Blue : sf::Color::Yellow));
    return image;
}

// Encodes the image by saving it to a temporary file and reading that back. The process id in the
// name keeps test processes running side by side apart.
std::vector<char> PngBytes(const sf::Image& image)
{
    const fs::path path =
        fs::temp_directory_path() / ("vb-png-" + std::to_string(getpid()) + ".png");
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_TRUE(image.saveToFile(path.string()));
    std::ifstream in(path, std::ios::binary);
    // The stream buffer iterators copy every byte, where formatted reading would skip those that
    // look like white space.
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    fs::remove(path);
    return bytes;
}

// Replaces whatever the file held; an empty vector leaves a file of zero bytes. Relative paths
// land in the directory of the running test.
void WriteBytes(const fs::path& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs in a fresh directory with an empty "pictures" folder, with the
// extension order as at start-up; restores both afterwards.
class PictureFiles : public ::testing::Test {
protected:
    // Does not clear TextureCache(), which outlives a single test. A name whose picture was loaded
    // would be served from the cache in a later test, so each test needs picture names of its own.
    void SetUp() override
    {
        // Must be read before the switch to dir below, or TearDown could not go back.
        previous = fs::current_path();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("vb-pictures-" + std::to_string(getpid()) + "-" + test->name());
        // Clears what an earlier run with the same process id and test name may have left behind.
        fs::remove_all(dir);
        fs::create_directories(dir / PictureFolder());
        fs::current_path(dir);
        // PictureExtensions() gives access to one shared list that loading reorders, so the old
        // content is kept as a copy.
        savedExtensions = PictureExtensions();
        PictureExtensions() = initialExtensions;
    }
    void TearDown() override
    {
        PictureExtensions() = savedExtensions;
        // Leave the directory before deleting it. Otherwise the process would stand in a directory
        // that no longer exists, and the next SetUp could not ask for its current path.
        fs::current_path(previous);
        // Most tests have no UR.png, so changing its permissions fails there. Passing an error
        // code keeps that from throwing.
        std::error_code ignored;
        fs::permissions(dir / "UR.png", fs::perms::owner_all, ignored);
        fs::remove_all(dir, ignored);
    }

    static std::string Text(const PictureBox& box) { return box.textBox.text.getString(); }
    // Gives 0 by 0 both for a sprite without a texture and for one with an empty texture. A test
    // that must tell these apart has to look at TextureCache() too.
    static sf::Vector2u PictureSize(const PictureBox& box)
    {
        const sf::Texture* texture = box.spriteBox.GetSprite().getTexture();
        return texture ? texture->getSize() : sf::Vector2u();
    }

    fs::path previous;
    fs::path dir;
    std::vector<std::string> savedExtensions;
};

// QH.png only in the folder: found, and "png" is tried first from now on,
// "bmp" taking its old place.
TEST_F(PictureFiles, FolderPictureIsFoundAndItsExtensionMovesToFront)
{
    ASSERT_TRUE(Plain(9, 14).saveToFile("pictures/QH.png"));
    PictureBox box(ProgramFont(), "QH");
    EXPECT_EQ(Text(box), "");
    EXPECT_EQ(PictureSize(box), sf::Vector2u(9, 14));
    // The two entries swap places: "png" goes from fourth to first and "bmp" from first to fourth.
    // Sliding "png" to the front would have given png, bmp, dds, jpg instead.
    EXPECT_EQ(PictureExtensions(),
              (std::vector<std::string>{"png", "dds", "jpg", "bmp", "tga", "psd"}));
}

// The extension order comes first, then the working directory before the folder.
TEST_F(PictureFiles, SearchOrder)
{
    // W1 has one extension in both places, so the working directory wins. E2 sets a bmp in the
    // folder against a png in the working directory: the bmp wins, so both places are tried for
    // one extension before the next. E3 shows the same with jpg before tga.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, sf::Vector2u>> files;
        sf::Vector2u shown;
        const char* front;
    } cases[] = {
        {"W1", {{"W1.png", {3, 5}}, {"pictures/W1.png", {5, 7}}}, {3, 5}, "png"},
        {"E1", {{"E1.png", {3, 5}}, {"E1.bmp", {5, 7}}}, {5, 7}, "bmp"},
        {"E2", {{"E2.png", {3, 5}}, {"pictures/E2.bmp", {5, 7}}}, {5, 7}, "bmp"},
        {"E3", {{"E3.tga", {3, 5}}, {"pictures/E3.jpg", {5, 7}}}, {5, 7}, "jpg"},
    };
    for (const auto& c : cases) {
        // The case before has moved its extension to the front. Without this reset, "png" would
        // still lead after W1 and E1 would show its png.
        PictureExtensions() = initialExtensions;
        for (const auto& [file, size] : c.files)
            ASSERT_TRUE(Plain(size.x, size.y).saveToFile(file)) << file;
        PictureBox box(ProgramFont(), c.name);
        EXPECT_EQ(PictureSize(box), c.shown) << c.name;
        EXPECT_EQ(PictureExtensions().front(), c.front) << c.name;
        EXPECT_EQ(Text(box), "") << c.name;
    }
}

TEST_F(PictureFiles, EachNameIsReadOnceAndShared)
{
    ASSERT_TRUE(Plain(4, 6).saveToFile("C1.bmp"));
    PictureBox first(ProgramFont(), "C1");
    // The tests below compare addresses, not pixels: equal pointers prove that the boxes share one
    // texture. at() throws if the first box left no entry.
    const sf::Texture* shared = &TextureCache().at("C1");
    EXPECT_EQ(first.spriteBox.GetSprite().getTexture(), shared);

    // With the file gone, the second box can get its picture only from the cache.
    fs::remove("C1.bmp");
    PictureBox second(ProgramFont(), "C1");
    EXPECT_EQ(second.spriteBox.GetSprite().getTexture(), shared);
    EXPECT_EQ(Text(second), "");

    const PictureBox copy = first;
    EXPECT_EQ(copy.spriteBox.GetSprite().getTexture(), shared);

    // Changing the name and loading again finds the new picture.
    ASSERT_TRUE(Plain(2, 8).saveToFile("C2.png"));
    // Setting the name does not change the picture by itself; Load() looks it up.
    second.name = "C2";
    second.Load();
    EXPECT_EQ(PictureSize(second), sf::Vector2u(2, 8));
}

TEST_F(PictureFiles, MissingPictureListsTheFilesWantedInCurrentOrder)
{
    PictureBox box(ProgramFont(), "JS");
    EXPECT_EQ(Text(box), NeedOne("JS"));
    // A failed search leaves no entry, so a later Load() can search again.
    EXPECT_EQ(TextureCache().count("JS"), 0u);

    // Load() has to write the explanation anew from the current order, not keep the text made by
    // the constructor.
    PictureExtensions() = {"png", "dds", "jpg", "bmp", "tga", "psd"};
    box.Load();
    EXPECT_EQ(Text(box), "need one:\nJS.png\nJS.dds\nJS.jpg\nJS.bmp\nJS.tga\nJS.psd");

    box.SetRegion(Region({0.f, 0.f, 120.f, 180.f}, 0.f, 4));
    const sf::Image image = RenderToImage(box, {120, 180});
    // Counts pixels whose red value is below 128. The white background is left out, as are the
    // paler edge pixels of the letters.
    unsigned dark = 0;
    for (unsigned y = 0; y < 180; ++y)
        for (unsigned x = 0; x < 120; ++x)
            dark += image.getPixel(x, y).r < 128;
    EXPECT_GT(dark, 100u) << "the explanation is drawn";
}

TEST_F(PictureFiles, EmptyNameShowsNothingAndCachesOneEmptyTexture)
{
    PictureBox box(ProgramFont(), "");
    EXPECT_EQ(TextureCache().count(""), 1u);
    EXPECT_EQ(PictureSize(box), sf::Vector2u(0, 0));
    EXPECT_EQ(Text(box), "");
    box.SetRegion(Region({0.f, 0.f, 50.f, 50.f}, 0.f, 4));
    const sf::Image image = RenderToImage(box, {50, 50});
    // ASSERT stops at the first wrong pixel; EXPECT could report up to 2500 of them.
    for (unsigned y = 0; y < 50; ++y)
        for (unsigned x = 0; x < 50; ++x)
            ASSERT_EQ(image.getPixel(x, y), sf::Color::White);
}

// Files a user may drop in that are no picture: none is used, none leaves
// anything in the cache, and the box says what it wants.
TEST_F(PictureFiles, BadFilesCountAsMissing)
{
    // A valid file to start from, so that the damaged versions below differ from a good picture
    // only in the damage.
    const std::vector<char> png = PngBytes(Quadrants(64, 64));
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"zero bytes", [] { WriteBytes("KD.png", {}); }},
        {"truncated",
         [&] {
             // The first half keeps the beginning of a real PNG, so the file looks right until its
             // data runs out.
             WriteBytes("KD.png", {png.begin(), png.begin() + png.size() / 2});
         }},
        {"corrupt",
         [&] {
             // Keeps the first 16 bytes, which include the PNG signature, and fills up to the old
             // length. Neither the signature nor the file size gives the damage away.
             std::vector<char> bad(png.begin(), png.begin() + 16);
             bad.resize(png.size(), '\x5a');
             WriteBytes("KD.png", bad);
         }},
        {"text", [] { std::ofstream("KD.png") << "not a picture\n"; }},
        {"directory", [] { fs::create_directory("KD.png"); }},
        {"directory in folder", [] { fs::create_directories("pictures/KD.jpg/inner"); }},
    };
    // All cases can share the name KD because a failed load caches nothing. Each case removes its
    // files again, so the next one meets only its own.
    for (const auto& c : cases) {
        c.make();
        PictureBox box(ProgramFont(), "KD");
        EXPECT_EQ(Text(box), NeedOne("KD")) << c.what;
        EXPECT_EQ(TextureCache().count("KD"), 0u) << c.what;
        // A file that cannot be used must not move its extension to the front either.
        EXPECT_EQ(PictureExtensions(), initialExtensions) << c.what;
        // remove_all copes with files, directories with content and paths that do not exist, so
        // one pair of calls cleans up after every case.
        fs::remove_all("KD.png");
        fs::remove_all("pictures/KD.jpg");
    }

    // A bad file does not hide a good one further on.
    WriteBytes("KD.png", {png.begin(), png.begin() + png.size() / 2});
    // Same extension, but in the folder: the search must go on past the truncated file in the
    // working directory.
    ASSERT_TRUE(Plain(6, 9).saveToFile("pictures/KD.png"));
    PictureBox box(ProgramFont(), "KD");
    EXPECT_EQ(Text(box), "");
    EXPECT_EQ(PictureSize(box), sf::Vector2u(6, 9));
}

TEST_F(PictureFiles, UnreadableFileCountsAsMissing)
{
    ASSERT_TRUE(Plain(5, 5).saveToFile("UR.png"));
    fs::permissions("UR.png", fs::perms::none);
    // Tries whether the permissions really stop this process. If the file opens all the same, the
    // expectations below do not apply.
    if (std::ifstream("UR.png", std::ios::binary))
        GTEST_SKIP() << "this process may read a file without permissions (root), so that "
                        "file is readable and rightly used";
    PictureBox box(ProgramFont(), "UR");
    EXPECT_EQ(Text(box), NeedOne("UR"));
    EXPECT_EQ(TextureCache().count("UR"), 0u);
}

// An image larger than the graphics card takes is reported, unless a later
// file can be shown, which then shows with the report.
TEST_F(PictureFiles, OversizeImageIsReported)
{
    const unsigned maxTex = MaximumTextureSize();
    // With a limit of 16384, for example, the report names BIG.bmp, 16385 pixels and the limit
    // 16384.
    const std::string report = "\nBIG.bmp\nhas " + std::to_string(maxTex + 1) +
                               "\npixels;\ntoo big for\ngraphics\ncard with\n" +
                               std::to_string(maxTex);
    // The order matters. The case without a fallback caches nothing, so the second can search for
    // BIG again; the other way round, BIG would already be in the cache.
    const struct {
        const char* name;
        bool fallback;
    } cases[] = {{"BIG", false}, {"BIG", true}};
    for (const auto& c : cases) {
        // One image is a pixel too high, the other a pixel too wide, so both dimensions are
        // checked. The other side is 1, which keeps the files small.
        ASSERT_TRUE(Plain(1, maxTex + 1).saveToFile("BIG.bmp"));
        ASSERT_TRUE(Plain(maxTex + 1, 1).saveToFile("pictures/BIG.bmp"));
        if (c.fallback) {
            // "bmp" comes before "png", so the search meets the oversize files before this one.
            ASSERT_TRUE(Plain(3, 4).saveToFile("BIG.png"));
        }
        PictureBox box(ProgramFont(), c.name);
        EXPECT_EQ(Text(box), report) << c.fallback;
        EXPECT_EQ(TextureCache().count(c.name), c.fallback ? 1u : 0u);
        EXPECT_EQ(PictureSize(box), c.fallback ? sf::Vector2u(3, 4) : sf::Vector2u(0, 0));
    }
}

// A landscape picture is turned a quarter clockwise and scaled uniformly
// until it touches the box; a portrait one is shown as it is.
TEST_F(PictureFiles, LandscapePictureIsTurned)
{
    // A clockwise quarter turn brings bottom left to top left, top left to top right, top right to
    // bottom right and bottom right to bottom left. For LAND this gives blue and red above, yellow
    // and green below.
    const struct {
        const char* name;
        sf::Vector2u size;
        bool rotated;
        // Expected colour in the top-left, top-right, bottom-left, bottom-right quarter.
        sf::Color corners[4];
    } cases[] = {
        {"LAND",
         {40, 20},
         true,
         {sf::Color::Blue, sf::Color::Red, sf::Color::Yellow, sf::Color::Green}},
        {"PORT",
         {20, 40},
         false,
         {sf::Color::Red, sf::Color::Green, sf::Color::Blue, sf::Color::Yellow}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Quadrants(c.size.x, c.size.y).saveToFile(std::string(c.name) + ".png"));
        PictureBox box(ProgramFont(), c.name);
        EXPECT_EQ(box.spriteBox.IsRotated(), c.rotated) << c.name;
        // Upright, both pictures have the shape 20 by 40. The scale is the smaller of 120 / 20 = 6
        // and 200 / 40 = 5, so they become 100 by 200 with (120 - 100) / 2 = 10 pixels free on the
        // left and right.
        box.SetRegion(Region({0.f, 0.f, 120.f, 200.f}, 0.f, 4));
        const sf::FloatRect b = box.GetRotatedBounds(0.f);
        EXPECT_NEAR(b.left, 10.f, 0.01f) << c.name;
        EXPECT_NEAR(b.width, 100.f, 0.01f) << c.name;
        EXPECT_NEAR(b.height, 200.f, 0.01f) << c.name;

        const sf::Image image = RenderToImage(box, {120, 200});
        // The centres of the four quarters, each 50 by 100, well away from the borders where
        // colours could blend.
        const sf::Vector2u probes[4] = {{35, 50}, {85, 50}, {35, 150}, {85, 150}};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(image.getPixel(probes[i].x, probes[i].y), c.corners[i])
                << c.name << " quarter " << i;
        // x = 5 and x = 115 lie in the free strips beside the picture.
        EXPECT_EQ(image.getPixel(5, 100), sf::Color::White) << c.name;
        EXPECT_EQ(image.getPixel(115, 100), sf::Color::White) << c.name;
    }
}

} // namespace
