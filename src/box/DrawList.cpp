#include "box/DrawList.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <limits>
#include <utility>

namespace {

// FNV-1a over the bytes of each value fed in, in order.
class LookHash {
public:
    template <typename T> LookHash& operator<<(const T& value)
    {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) {
            hash ^= b;
            hash *= 1099511628211ull;
        }
        return *this;
    }
    LookHash& operator<<(const sf::Color& c) { return *this << c.toInteger(); }
    LookHash& operator<<(const sf::Transform& t)
    {
        const float* m = t.getMatrix();
        for (int k : {0, 1, 4, 5, 12, 13})
            *this << m[k];
        return *this;
    }
    LookHash& operator<<(const sf::IntRect& r) { return *this << r.left << r.top << r.width << r.height; }
    LookHash& operator<<(const sf::Texture* texture)
    {
        *this << static_cast<const void*>(texture);
        if (texture != nullptr)
            *this << texture->getNativeHandle() << texture->getSize().x << texture->getSize().y;
        return *this;
    }

    std::uint64_t Value() const { return hash; }

private:
    std::uint64_t hash = 14695981039346656037ull;
};

enum Kind : unsigned char { textKind = 1, shapeKind, spriteKind };

// Beyond this many changed items a frame is painted whole.
constexpr std::size_t maxAreasMerged = 4096;

// The pixels a drawable with `local` bounds can touch once drawn with
// `transform`. Texture smoothing and a text's glyph quads reach `grow` local
// units past the bounds; rounding the corners out and a pixel more covers
// any rasteriser's choice of edge pixels.
sf::IntRect Reach(const sf::Transform& transform, sf::FloatRect local, float grow)
{
    local.left -= grow;
    local.top -= grow;
    local.width += 2.f * grow;
    local.height += 2.f * grow;
    const sf::FloatRect r = transform.transformRect(local);
    const int left = static_cast<int>(std::floor(r.left)) - 1;
    const int top = static_cast<int>(std::floor(r.top)) - 1;
    const int right = static_cast<int>(std::ceil(r.left + r.width)) + 1;
    const int bottom = static_cast<int>(std::ceil(r.top + r.height)) + 1;
    return {left, top, right - left, bottom - top};
}

bool Touches(const sf::IntRect& a, const sf::IntRect& b)
{
    return a.left <= b.left + b.width && b.left <= a.left + a.width && a.top <= b.top + b.height &&
           b.top <= a.top + a.height;
}

// Whether two rectangles of positive size share a pixel, as
// sf::Rect::intersects says it, without making the intersection.
bool Overlap(const sf::IntRect& a, const sf::IntRect& b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// SFML keeps the vertices a text, a shape and a sprite draw themselves with
// to themselves. An explicit instantiation may name a private member (the
// language checks no access there), which lets the list read those very
// vertices rather than make a second geometry that could drift from them.
template <typename Tag, typename Tag::Type member> struct Expose {
    friend typename Tag::Type MemberOf(Tag) { return member; }
};
struct TextFill {
    using Type = sf::VertexArray sf::Text::*;
    friend Type MemberOf(TextFill);
};
struct TextOutline {
    using Type = sf::VertexArray sf::Text::*;
    friend Type MemberOf(TextOutline);
};
struct ShapeFill {
    using Type = sf::VertexArray sf::Shape::*;
    friend Type MemberOf(ShapeFill);
};
struct ShapeOutline {
    using Type = sf::VertexArray sf::Shape::*;
    friend Type MemberOf(ShapeOutline);
};
struct SpriteQuad {
    using Type = sf::Vertex (sf::Sprite::*)[4];
    friend Type MemberOf(SpriteQuad);
};
template struct Expose<TextFill, &sf::Text::m_vertices>;
template struct Expose<TextOutline, &sf::Text::m_outlineVertices>;
template struct Expose<ShapeFill, &sf::Shape::m_vertices>;
template struct Expose<ShapeOutline, &sf::Shape::m_outlineVertices>;
template struct Expose<SpriteQuad, &sf::Sprite::m_vertices>;

std::atomic<bool> isJoiningOn{true};

// One SFML draw call of an item: its vertices, how they make triangles, the
// texture and the transform they are drawn with (the item's times the
// drawable's own).
struct Piece {
    const sf::Vertex* vertices = nullptr;
    std::size_t count = 0;
    sf::PrimitiveType type = sf::Triangles;
    const sf::Texture* texture = nullptr;
    sf::Transform transform;
};

Piece PieceOf(const sf::VertexArray& array, const sf::Texture* texture, const sf::Transform& transform)
{
    return {array.getVertexCount() == 0 ? nullptr : &array[0], array.getVertexCount(),
            array.getPrimitiveType(), texture, transform};
}

// A piece of the list being drawn, waiting for its place in a run.
struct Waiting {
    Piece piece;
    sf::IntRect reach;
    bool canJoin = false;
    // Pieces of one key (their texture) may share a run.
    unsigned key = 0;
    // The pieces touching it that are not placed yet, on the side the runs
    // are formed from.
    unsigned waitingFor = 0;
    // The earlier pieces touching it: earlier[earlierStart .. earlierEnd),
    // and the later ones: later[laterStart .. laterEnd).
    std::size_t earlierStart = 0;
    std::size_t earlierEnd = 0;
    std::size_t laterStart = 0;
    std::size_t laterEnd = 0;
};

// What a draw works with, kept from draw to draw with its buffers (one set
// for each thread that draws), so that a frame allocates nothing once they
// have grown to its pieces.
struct DrawBuffers {
    // The triangles of the run being drawn.
    std::vector<sf::Vertex> vertices;
    std::vector<Waiting> pieces;
    std::vector<unsigned> earlier;
    std::vector<unsigned> later;
    std::vector<const sf::Texture*> keys;
    std::vector<std::vector<unsigned>> cells;
    std::vector<unsigned> seenBy;
    std::vector<unsigned> ready;
    std::vector<std::vector<unsigned>> readyOfKey;
    std::vector<bool> isPlaced;
    std::vector<unsigned> order;
    std::vector<std::size_t> runStarts;
    std::vector<unsigned> otherOrder;
    std::vector<std::size_t> otherRunStarts;
};

DrawBuffers& BuffersKept()
{
    thread_local DrawBuffers buffers;
    return buffers;
}

// A product of two 4 x 4 matrices (column by column, as OpenGL keeps them)
// as Mesa makes the model-view-projection matrix of its fixed pipeline:
// each element summed from the first term to the last, in float. This file
// is built without contracting products and sums (CMakeLists.txt), so that
// every step rounds as there.
void MultiplyAsDriver(const float* a, const float* b, float* product)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = a[i] * b[4 * j];
            sum += a[i + 4] * b[4 * j + 1];
            sum += a[i + 8] * b[4 * j + 2];
            sum += a[i + 12] * b[4 * j + 3];
            product[i + 4 * j] = sum;
        }
}

// The matrix is a 2D one as SFML makes them: nothing in z, w kept at one.
bool IsFlat(const float* m)
{
    return m[2] == 0.f && m[3] == 0.f && m[6] == 0.f && m[7] == 0.f && m[8] == 0.f && m[9] == 0.f &&
           m[10] == 1.f && m[11] == 0.f && m[14] == 0.f && m[15] == 1.f;
}

// Without rotation or shear: x depends on x alone, y on y (a view's).
bool IsUpright(const float* m)
{
    return m[1] == 0.f && m[4] == 0.f;
}

// Draws the pieces of a list in as few calls as keep its pixels.
//
// Pieces with the same texture join one run, drawn as one array of
// triangles, while every pixel still sees the pieces that touch it in their
// order: two pieces whose reaches overlap keep their order, and pieces apart
// may change places (they are drawn on pixels of their own, and which comes
// first makes no difference). The runs are formed twice, and the way with
// fewer runs is drawn. From the end: a piece can take its place once every
// later piece that touches it has its own, and a run is formed by taking
// the last piece that can, then every piece of its texture that can, as
// long as any can (each placed piece may free earlier ones). So a piece
// goes as late as the pieces over it allow, and the corners of a fan's
// cards, which nothing covers, all come in one run at the end. And from the
// start, the same with the first piece that can: a piece as early as the
// pieces under it allow. Strips and fans become the triangles OpenGL makes
// of them, in the same order, each with its vertices in the same order. The
// blend mode is the caller's for every piece; with a shader nothing is
// joined (it could use the matrices).
//
// A run's vertices go to the driver in clip coordinates, under a view
// whose matrix is the identity, which leaves them exactly as they are.
// They are computed here as Mesa computes them for a piece drawn alone:
// the view's matrix times the piece's, in float, term after term
// (MultiplyAsDriver), then each coordinate as the two products summed and
// the offset added, each step rounded to float. A piece of at most four
// vertices (a sprite) SFML transforms itself with sf::Transform and draws
// with the identity; so it is here, before the view's matrix. Every scene
// of tests/data/pixels comes out the same to the last bit this way,
// rotated cards included; the same products fused into one rounding
// (as a driver may do on a graphics card) changed pixels in 16 of the 36.
// A piece that is not a 2D triangle list, strip or fan is drawn alone as
// SFML draws it.
class Batcher {
public:
    Batcher(sf::RenderTarget& target_, const sf::RenderStates& states_, DrawBuffers& buffers_)
        : target(target_), states(states_), buffers(buffers_), view(target_.getView())
    {
        clipView.setCenter(0.f, 0.f);
        clipView.setSize(2.f, -2.f);
        clipView.setViewport(view.getViewport());
        const float* v = view.getTransform().getMatrix();
        std::copy(v, v + 16, viewMatrix);
        isJoining = isJoiningOn && states.shader == nullptr && IsFlat(viewMatrix) && IsUpright(viewMatrix) &&
                    IsIdentityMatrix(clipView.getTransform().getMatrix());
        buffers.pieces.clear();
    }

    void Add(const Piece& piece, const sf::IntRect& reach)
    {
        // SFML draws nothing for an empty array.
        if (piece.count == 0)
            return;
        Waiting waiting;
        waiting.piece = piece;
        waiting.reach = reach;
        waiting.canJoin = isJoining && CanComputeClip(piece);
        buffers.pieces.push_back(waiting);
    }

    // Draws the pieces in runs; returns the draw calls made.
    std::size_t Finish()
    {
        if (isJoining) {
            FindTouching();
            FormRuns(false);
            std::swap(buffers.order, buffers.otherOrder);
            std::swap(buffers.runStarts, buffers.otherRunStarts);
            FormRuns(true);
            if (buffers.otherRunStarts.size() < buffers.runStarts.size()) {
                std::swap(buffers.order, buffers.otherOrder);
                std::swap(buffers.runStarts, buffers.otherRunStarts);
            }
        } else {
            // Each piece alone, in its order.
            buffers.order.clear();
            buffers.runStarts.clear();
            for (std::size_t k = 0; k < buffers.pieces.size(); ++k) {
                buffers.runStarts.push_back(k);
                buffers.order.push_back(static_cast<unsigned>(k));
            }
        }
        std::size_t calls = 0;
        bool isClipView = false;
        const std::size_t runCount = buffers.runStarts.size();
        for (std::size_t r = 0; r < runCount; ++r) {
            const std::size_t start = buffers.runStarts[r];
            const std::size_t end = r + 1 < runCount ? buffers.runStarts[r + 1] : buffers.order.size();
            const Piece& first = buffers.pieces[buffers.order[start]].piece;
            sf::RenderStates drawn = states;
            drawn.texture = first.texture;
            if (end - start == 1) {
                if (isClipView) {
                    target.setView(view);
                    isClipView = false;
                }
                drawn.transform = first.transform;
                target.draw(first.vertices, first.count, first.type, drawn);
            } else {
                if (!isClipView) {
                    target.setView(clipView);
                    isClipView = true;
                }
                std::vector<sf::Vertex>& vertices = buffers.vertices;
                vertices.clear();
                for (std::size_t k = start; k < end; ++k)
                    Append(vertices, buffers.pieces[buffers.order[k]].piece);
                drawn.transform = sf::Transform::Identity;
                target.draw(vertices.data(), vertices.size(), sf::Triangles, drawn);
            }
            ++calls;
        }
        if (isClipView)
            target.setView(view);
        return calls;
    }

private:
    // The touching pieces are looked for in cells of at least this side, at
    // most this many across and down.
    static constexpr int leastCellSide = 128;
    static constexpr int mostCells = 64;

    // For every piece, its earlier and its later pieces whose reaches
    // overlap its own: through cells of the plane, each listing the pieces
    // that reach into it.
    void FindTouching()
    {
        std::vector<Waiting>& pieces = buffers.pieces;
        buffers.earlier.clear();
        buffers.keys.clear();
        if (pieces.empty())
            return;
        int left = pieces[0].reach.left, top = pieces[0].reach.top;
        int right = left, bottom = top;
        for (const Waiting& w : pieces) {
            left = std::min(left, w.reach.left);
            top = std::min(top, w.reach.top);
            right = std::max(right, w.reach.left + w.reach.width);
            bottom = std::max(bottom, w.reach.top + w.reach.height);
        }
        const int cellWidth = std::max(leastCellSide, (right - left) / mostCells + 1);
        const int cellHeight = std::max(leastCellSide, (bottom - top) / mostCells + 1);
        const int columns = (right - left) / cellWidth + 1;
        const int rows = (bottom - top) / cellHeight + 1;
        std::vector<std::vector<unsigned>>& cells = buffers.cells;
        const std::size_t cellCount = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
        if (cells.size() < cellCount)
            cells.resize(cellCount);
        for (std::size_t c = 0; c < cellCount; ++c)
            cells[c].clear();
        buffers.seenBy.assign(pieces.size(), std::numeric_limits<unsigned>::max());
        for (std::size_t j = 0; j < pieces.size(); ++j) {
            Waiting& w = pieces[j];
            w.key = KeyOf(w);
            w.laterEnd = 0;
            w.earlierStart = buffers.earlier.size();
            const int c0 = (w.reach.left - left) / cellWidth;
            const int c1 = (w.reach.left + w.reach.width - left) / cellWidth;
            const int r0 = (w.reach.top - top) / cellHeight;
            const int r1 = (w.reach.top + w.reach.height - top) / cellHeight;
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c) {
                    std::vector<unsigned>& cell = cells[static_cast<std::size_t>(r * columns + c)];
                    for (const unsigned i : cell) {
                        if (buffers.seenBy[i] == j)
                            continue;
                        buffers.seenBy[i] = static_cast<unsigned>(j);
                        if (Overlap(pieces[i].reach, w.reach)) {
                            buffers.earlier.push_back(i);
                            ++pieces[i].laterEnd;
                        }
                    }
                    cell.push_back(static_cast<unsigned>(j));
                }
            w.earlierEnd = buffers.earlier.size();
        }
        // The later pieces of each, from the earlier ones of all: laterEnd
        // counted them; it becomes where they end, filled from the start.
        std::size_t next = 0;
        for (Waiting& w : pieces) {
            w.laterStart = next;
            next += w.laterEnd;
            w.laterEnd = w.laterStart;
        }
        buffers.later.resize(next);
        for (std::size_t j = 0; j < pieces.size(); ++j)
            for (std::size_t e = pieces[j].earlierStart; e < pieces[j].earlierEnd; ++e)
                buffers.later[pieces[buffers.earlier[e]].laterEnd++] = static_cast<unsigned>(j);
    }

    // The key of a piece that can join: its texture's number in this draw.
    // A piece that cannot has a key of its own.
    unsigned KeyOf(const Waiting& w)
    {
        if (w.canJoin)
            for (std::size_t k = 0; k < buffers.keys.size(); ++k)
                if (buffers.keys[k] == w.piece.texture)
                    return static_cast<unsigned>(k);
        buffers.keys.push_back(w.canJoin ? w.piece.texture : nullptr);
        return static_cast<unsigned>(buffers.keys.size() - 1);
    }

    // The runs from the end or from the start (above): buffers.order holds
    // the pieces in drawing order, buffers.runStarts where each run begins.
    void FormRuns(bool isFromEnd)
    {
        std::vector<Waiting>& pieces = buffers.pieces;
        std::vector<unsigned>& ready = buffers.ready;
        std::vector<std::vector<unsigned>>& readyOfKey = buffers.readyOfKey;
        ready.clear();
        if (readyOfKey.size() < buffers.keys.size())
            readyOfKey.resize(buffers.keys.size());
        for (std::size_t k = 0; k < buffers.keys.size(); ++k)
            readyOfKey[k].clear();
        buffers.isPlaced.assign(pieces.size(), false);
        buffers.order.clear();
        buffers.runStarts.clear();

        // Both heaps give the last piece first from the end, the first one
        // from the start.
        const auto comesFirst = [isFromEnd](unsigned a, unsigned b) { return isFromEnd ? a < b : a > b; };
        const auto makeReady = [&](unsigned i) {
            ready.push_back(i);
            std::push_heap(ready.begin(), ready.end(), comesFirst);
            std::vector<unsigned>& ofKey = readyOfKey[pieces[i].key];
            ofKey.push_back(i);
            std::push_heap(ofKey.begin(), ofKey.end(), comesFirst);
        };
        const auto place = [&](unsigned i) {
            buffers.isPlaced[i] = true;
            buffers.order.push_back(i);
            const Waiting& w = pieces[i];
            const std::size_t start = isFromEnd ? w.earlierStart : w.laterStart;
            const std::size_t end = isFromEnd ? w.earlierEnd : w.laterEnd;
            const std::vector<unsigned>& freed = isFromEnd ? buffers.earlier : buffers.later;
            for (std::size_t e = start; e < end; ++e)
                if (--pieces[freed[e]].waitingFor == 0)
                    makeReady(freed[e]);
        };
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            Waiting& w = pieces[i];
            w.waitingFor =
                static_cast<unsigned>(isFromEnd ? w.laterEnd - w.laterStart : w.earlierEnd - w.earlierStart);
            if (w.waitingFor == 0)
                makeReady(static_cast<unsigned>(i));
        }
        while (!ready.empty()) {
            std::pop_heap(ready.begin(), ready.end(), comesFirst);
            const unsigned next = ready.back();
            ready.pop_back();
            if (buffers.isPlaced[next])
                continue;
            buffers.runStarts.push_back(buffers.order.size());
            std::vector<unsigned>& ofKey = readyOfKey[pieces[next].key];
            while (!ofKey.empty()) {
                std::pop_heap(ofKey.begin(), ofKey.end(), comesFirst);
                const unsigned i = ofKey.back();
                ofKey.pop_back();
                if (!buffers.isPlaced[i])
                    place(i);
            }
        }
        if (!isFromEnd)
            return;
        // Turned round: the last run placed is drawn first, each run's
        // pieces in the order opposite to their placing.
        std::reverse(buffers.order.begin(), buffers.order.end());
        const std::size_t total = buffers.order.size();
        for (std::size_t& start : buffers.runStarts)
            start = total - start;
        // Each entry now marks where a run ends; the starts are the ends of
        // the runs before.
        std::reverse(buffers.runStarts.begin(), buffers.runStarts.end());
        for (std::size_t r = buffers.runStarts.size(); r-- > 0;)
            buffers.runStarts[r] = r == 0 ? 0 : buffers.runStarts[r - 1];
    }

    static bool IsIdentityMatrix(const float* m)
    {
        static const float* const one = sf::Transform::Identity.getMatrix();
        return std::equal(m, m + 16, one);
    }

    static bool CanComputeClip(const Piece& piece)
    {
        if (piece.type != sf::Triangles && piece.type != sf::TriangleStrip && piece.type != sf::TriangleFan)
            return false;
        const float* m = piece.transform.getMatrix();
        return IsFlat(m);
    }

    void Append(std::vector<sf::Vertex>& vertices, const Piece& piece)
    {
        // The matrix the driver would multiply this piece's vertices with.
        float m[16];
        const bool isSmall = piece.count <= 4;
        MultiplyAsDriver(viewMatrix,
                         isSmall ? sf::Transform::Identity.getMatrix() : piece.transform.getMatrix(), m);
        const auto put = [&](std::size_t k) {
            sf::Vertex v = piece.vertices[k];
            if (isSmall)
                v.position = piece.transform.transformPoint(v.position);
            const float xx = m[0] * v.position.x;
            const float xy = m[4] * v.position.y;
            const float yx = m[1] * v.position.x;
            const float yy = m[5] * v.position.y;
            const float x = xx + xy;
            const float y = yx + yy;
            v.position = {x + m[12], y + m[13]};
            vertices.push_back(v);
        };
        const std::size_t n = piece.count;
        switch (piece.type) {
        case sf::TriangleStrip:
            // Every other triangle with its first two vertices swapped, as
            // OpenGL orders a strip's triangles.
            for (std::size_t k = 0; k + 2 < n; ++k) {
                put(k % 2 == 0 ? k : k + 1);
                put(k % 2 == 0 ? k + 1 : k);
                put(k + 2);
            }
            break;
        case sf::TriangleFan:
            for (std::size_t k = 1; k + 1 < n; ++k) {
                put(0);
                put(k);
                put(k + 1);
            }
            break;
        default:
            // Whole triangles only, as OpenGL draws them.
            for (std::size_t k = 0; k < n - n % 3; ++k)
                put(k);
            break;
        }
    }

    sf::RenderTarget& target;
    const sf::RenderStates& states;
    DrawBuffers& buffers;
    const sf::View view;
    sf::View clipView;
    float viewMatrix[16];
    bool isJoining = false;
};

// Items wholly painted over by an opaque shape later in the list are left
// out of a draw: the pixels they would touch all end as that shape paints
// them, whatever was there (an opaque source replaces the target under the
// blend modes that mix by the source's alpha, to the last bit). The cards
// of a fan hide most of each other this way; drawn, their hidden pips and
// corners would also split the runs, as they lie under the next card.
class Occlusion {
public:
    // Takes out of `drawn` (indices of `items`, in drawing order) the items
    // that an opaque shape drawn after them covers.
    static void LeaveOut(const std::vector<DrawItem>& items, const sf::RenderStates& states,
                         std::vector<unsigned>& drawn)
    {
        if (states.shader != nullptr || !(states.blendMode == sf::BlendAlpha || states.blendMode == sf::BlendNone))
            return;
        std::vector<sf::IntRect>& cores = CoresKept();
        cores.clear();
        // From the last item on, keeping the items seen to the end of the
        // list; then moved to its start.
        std::size_t kept = drawn.size();
        for (std::size_t k = drawn.size(); k-- > 0;) {
            const DrawItem& item = items[drawn[k]];
            if (IsCovered(cores, item.reach))
                continue;
            AddCores(item, cores);
            drawn[--kept] = drawn[k];
        }
        drawn.erase(drawn.begin(), drawn.begin() + static_cast<std::ptrdiff_t>(kept));
    }

private:
    // Slack for the rasteriser's snapping of vertices to its sub-pixel grid
    // and for the float sums between this program's transform and the
    // driver's: far more than either.
    static constexpr float slack = 1.f / 64.f;

    static std::vector<sf::IntRect>& CoresKept()
    {
        thread_local std::vector<sf::IntRect> cores;
        return cores;
    }

    // A core holds its pixels from (left, top) to (left + width - 1,
    // top + height - 1); so does a reach, which the item's pixels lie in.
    static bool IsCovered(const std::vector<sf::IntRect>& cores, const sf::IntRect& reach)
    {
        // The cores nearest in drawing order first: a card lies under the
        // next.
        for (std::size_t k = cores.size(); k-- > 0;) {
            const sf::IntRect& c = cores[k];
            if (reach.left >= c.left && reach.top >= c.top && reach.left + reach.width <= c.left + c.width &&
                reach.top + reach.height <= c.top + c.height)
                return true;
        }
        return false;
    }

    // The pixels an item surely paints opaque, as rectangles: only for an
    // untextured shape with an opaque fill, drawn upright or turned by
    // quarters, whose points make a convex polygon. Three rectangles inside
    // the polygon: evenly inset from the points' bounds, and as wide and as
    // tall as the bounds (a rounded rectangle's bands between its corners).
    static void AddCores(const DrawItem& item, std::vector<sf::IntRect>& cores)
    {
        if (item.kind != DrawItem::shape)
            return;
        const auto& shape = static_cast<const sf::Shape&>(*item.drawable);
        if (shape.getTexture() != nullptr || shape.getFillColor().a != 255)
            return;
        const sf::Transform full = item.transform * shape.getTransform();
        if (!IsByQuarters(full.getMatrix()))
            return;
        const Polygon polygon(shape.*MemberOf(ShapeFill()));
        if (!polygon.isConvex)
            return;
        const float even = polygon.EvenInset();
        const sf::Vector2f insets[] = {{even, even}, {0.f, polygon.InsetFor(0.f, false)},
                                       {polygon.InsetFor(0.f, true), 0.f}};
        for (const sf::Vector2f& inset : insets) {
            sf::FloatRect inner;
            if (polygon.Inner(inset, inner))
                AddCore(full.transformRect(inner), cores);
        }
    }

    // Upright, or turned by a quarter, a half or three quarters. A turn
    // made with sf::Transform::rotate leaves its cosine or sine a few
    // 1e-8 off zero: bounded by 1e-6 of the scale, the bounds of the
    // turned core lie within 1e-6 of a pixel a thousand pixels out, far
    // inside the slack.
    static bool IsByQuarters(const float* m)
    {
        if (!IsFlat(m))
            return false;
        const float scale = std::abs(m[0]) + std::abs(m[1]) + std::abs(m[4]) + std::abs(m[5]);
        const float nearly = 1e-6f * scale;
        const auto isNearlyZero = [&](float v) { return std::abs(v) <= nearly; };
        return (isNearlyZero(m[1]) && isNearlyZero(m[4])) || (isNearlyZero(m[0]) && isNearlyZero(m[5]));
    }

    // The pixels whose centres lie inside `r` by more than the slack.
    static void AddCore(const sf::FloatRect& r, std::vector<sf::IntRect>& cores)
    {
        const int left = static_cast<int>(std::floor(r.left + slack - 0.5f)) + 1;
        const int top = static_cast<int>(std::floor(r.top + slack - 0.5f)) + 1;
        const int right = static_cast<int>(std::ceil(r.left + r.width - slack - 0.5f)) - 1;
        const int bottom = static_cast<int>(std::ceil(r.top + r.height - slack - 0.5f)) - 1;
        if (right >= left && bottom >= top)
            cores.push_back({left, top, right - left + 1, bottom - top + 1});
    }

    // A shape's fill is a fan around the middle of its points' bounds
    // (vertex 0) over its points, the first repeated at the end.
    struct Polygon {
        explicit Polygon(const sf::VertexArray& fan)
        {
            thread_local std::vector<sf::Vector2f> kept;
            kept.clear();
            if (fan.getPrimitiveType() == sf::TriangleFan)
                for (std::size_t k = 1; k < fan.getVertexCount(); ++k)
                    if (kept.empty() || fan[k].position != kept.back())
                        kept.push_back(fan[k].position);
            while (kept.size() > 1 && kept.back() == kept.front())
                kept.pop_back();
            points = &kept;
            if (kept.size() < 3)
                return;
            float x0 = kept[0].x, x1 = x0, y0 = kept[0].y, y1 = y0;
            for (const sf::Vector2f& p : kept) {
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y);
                y1 = std::max(y1, p.y);
            }
            middle = {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
            half = {(x1 - x0) * 0.5f, (y1 - y0) * 0.5f};
            // Convex: every turn from one edge to the next the same way,
            // and the middle inside.
            const std::size_t n = kept.size();
            float turn = 0.f;
            isConvex = true;
            for (std::size_t k = 0; k < n && isConvex; ++k) {
                const sf::Vector2f e = Edge(k);
                const sf::Vector2f next = Edge((k + 1) % n);
                const float cross = e.x * next.y - e.y * next.x;
                if (cross != 0.f) {
                    isConvex = turn == 0.f || (cross > 0.f) == (turn > 0.f);
                    turn = cross;
                }
                isConvex = isConvex && Side(k, middle) != 0.f;
            }
            isConvex = isConvex && turn != 0.f;
        }

        sf::Vector2f Edge(std::size_t k) const
        {
            const std::vector<sf::Vector2f>& p = *points;
            return p[(k + 1) % p.size()] - p[k];
        }

        // A normal of edge k (not of unit length), towards the middle.
        sf::Vector2f Normal(std::size_t k) const
        {
            const sf::Vector2f e = Edge(k);
            const sf::Vector2f normal(-e.y, e.x);
            const sf::Vector2f a = (*points)[k];
            return normal.x * (middle.x - a.x) + normal.y * (middle.y - a.y) < 0.f ? -normal : normal;
        }
        // Which side of edge k's line `q` lies on (0 on it).
        float Side(std::size_t k, const sf::Vector2f& q) const
        {
            const sf::Vector2f e = Edge(k);
            const sf::Vector2f a = (*points)[k];
            return -e.y * (q.x - a.x) + e.x * (q.y - a.y);
        }

        // The rectangle of the bounds inset by `inset` lies inside when, for
        // every edge, the corner farthest out of it does: with the edge's
        // normal n towards the middle c and a point a of the edge,
        // n.(c - a) >= |n.x| (half.x - inset.x) + |n.y| (half.y - inset.y).
        // The least even inset that holds.
        float EvenInset() const
        {
            float d = 0.f;
            for (std::size_t k = 0; k < points->size(); ++k) {
                const sf::Vector2f n = Normal(k);
                const float ax = std::abs(n.x), ay = std::abs(n.y);
                d = std::max(d, (ax * half.x + ay * half.y - Reserve(k, n)) / (ax + ay));
            }
            return d;
        }
        // The least inset across (isAcross) or down, with the other fixed.
        float InsetFor(float other, bool isAcross) const
        {
            float d = 0.f;
            for (std::size_t k = 0; k < points->size(); ++k) {
                const sf::Vector2f n = Normal(k);
                const float along = std::abs(isAcross ? n.x : n.y);
                const float fixed = std::abs(isAcross ? n.y : n.x) * ((isAcross ? half.y : half.x) - other);
                const float need = isAcross ? half.x : half.y;
                const float excess = along * need + fixed - Reserve(k, n);
                if (excess <= 0.f)
                    continue;
                if (along == 0.f)
                    return std::numeric_limits<float>::infinity();
                d = std::max(d, excess / along);
            }
            return d;
        }
        float Reserve(std::size_t k, const sf::Vector2f& n) const
        {
            const sf::Vector2f a = (*points)[k];
            return n.x * (middle.x - a.x) + n.y * (middle.y - a.y);
        }

        bool Inner(const sf::Vector2f& inset, sf::FloatRect& inner) const
        {
            if (!(inset.x < half.x && inset.y < half.y))
                return false;
            inner = {middle.x - half.x + inset.x, middle.y - half.y + inset.y, 2.f * (half.x - inset.x),
                     2.f * (half.y - inset.y)};
            return true;
        }

        const std::vector<sf::Vector2f>* points = nullptr;
        sf::Vector2f middle;
        sf::Vector2f half;
        bool isConvex = false;
    };
};

} // namespace

long long Area(const sf::IntRect& r)
{
    return static_cast<long long>(r.width) * r.height;
}

void DrawList::Add(std::uint64_t owner, const sf::Text& text, const sf::Transform& transform)
{
    const sf::Transform full = transform * text.getTransform();
    LookHash look;
    look << textKind << full << static_cast<const void*>(text.getFont()) << text.getCharacterSize()
         << text.getStyle() << text.getLetterSpacing() << text.getLineSpacing()
         << text.getFillColor() << text.getOutlineColor() << text.getOutlineThickness();
    for (const sf::Uint32 c : text.getString())
        look << c;
    // Glyph quads reach a pixel of padding past the glyphs, and the outline
    // its thickness.
    const float grow = 1.f + std::abs(text.getOutlineThickness());
    items.push_back({&text, DrawItem::text, transform, Reach(full, text.getLocalBounds(), grow), owner,
                     look.Value()});
}

void DrawList::Add(std::uint64_t owner, const sf::Shape& shape, const sf::Transform& transform)
{
    const sf::Transform full = transform * shape.getTransform();
    LookHash look;
    look << shapeKind << full << shape.getFillColor() << shape.getOutlineColor()
         << shape.getOutlineThickness() << shape.getTexture() << shape.getTextureRect();
    const std::size_t count = shape.getPointCount();
    look << count;
    for (std::size_t k = 0; k < count; ++k) {
        const sf::Vector2f p = shape.getPoint(k);
        look << p.x << p.y;
    }
    items.push_back({&shape, DrawItem::shape, transform, Reach(full, shape.getLocalBounds(), 1.f), owner,
                     look.Value()});
}

void DrawList::Add(std::uint64_t owner, const sf::Sprite& sprite, const sf::Transform& transform)
{
    const sf::Transform full = transform * sprite.getTransform();
    LookHash look;
    look << spriteKind << full << sprite.getTexture() << sprite.getTextureRect() << sprite.getColor();
    items.push_back({&sprite, DrawItem::sprite, transform, Reach(full, sprite.getLocalBounds(), 1.f),
                     owner, look.Value()});
}

void DrawList::SetJoining(bool isOn)
{
    isJoiningOn = isOn;
}

void DrawList::Draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    DrawItems(target, states, nullptr);
}

void DrawList::Draw(sf::RenderTarget& target, sf::RenderStates states, const sf::IntRect& area) const
{
    DrawItems(target, states, &area);
}

void DrawList::DrawItems(sf::RenderTarget& target, sf::RenderStates states, const sf::IntRect* area) const
{
    // The items reaching the area, less those hidden under others.
    thread_local std::vector<unsigned> drawn;
    drawn.clear();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (area == nullptr || Overlap(items[i].reach, *area))
            drawn.push_back(static_cast<unsigned>(i));
    if (isJoiningOn)
        Occlusion::LeaveOut(items, states, drawn);
    Batcher batcher(target, states, BuffersKept());
    for (const unsigned i : drawn) {
        const DrawItem& item = items[i];
        switch (item.kind) {
        case DrawItem::text: {
            const auto& text = static_cast<const sf::Text&>(*item.drawable);
            const sf::Font* font = text.getFont();
            if (font == nullptr)
                break;
            // As the text draws itself: its geometry made for the font's
            // page as it is now, the outline under the fill.
            text.getLocalBounds();
            const sf::Transform full = item.transform * text.getTransform();
            const sf::Texture* page = &font->getTexture(text.getCharacterSize());
            if (text.getOutlineThickness() != 0.f)
                batcher.Add(PieceOf(text.*MemberOf(TextOutline()), page, full), item.reach);
            batcher.Add(PieceOf(text.*MemberOf(TextFill()), page, full), item.reach);
            break;
        }
        case DrawItem::shape: {
            const auto& shape = static_cast<const sf::Shape&>(*item.drawable);
            const sf::Transform full = item.transform * shape.getTransform();
            batcher.Add(PieceOf(shape.*MemberOf(ShapeFill()), shape.getTexture(), full), item.reach);
            if (shape.getOutlineThickness() != 0.f)
                batcher.Add(PieceOf(shape.*MemberOf(ShapeOutline()), nullptr, full), item.reach);
            break;
        }
        case DrawItem::sprite: {
            const auto& sprite = static_cast<const sf::Sprite&>(*item.drawable);
            // Without a texture SFML draws nothing; with an empty rectangle
            // (a picture box showing no picture) its quad has no area, and
            // is left out with the hidden items.
            const sf::IntRect rect = sprite.getTextureRect();
            if (sprite.getTexture() == nullptr || (isJoiningOn && (rect.width == 0 || rect.height == 0)))
                break;
            const sf::Vertex* quad = sprite.*MemberOf(SpriteQuad());
            batcher.Add({quad, 4, sf::TriangleStrip, sprite.getTexture(),
                         item.transform * sprite.getTransform()},
                        item.reach);
            break;
        }
        }
    }
    drawCalls = batcher.Finish();
}

std::vector<sf::IntRect> ChangedAreas(const DrawList& before, const DrawList& now,
                                      const sf::Vector2u& size)
{
    const sf::IntRect whole(0, 0, static_cast<int>(size.x), static_cast<int>(size.y));
    std::vector<sf::IntRect> areas;
    const auto add = [&](const sf::IntRect& reach) {
        sf::IntRect clipped;
        if (reach.intersects(whole, clipped) && clipped.width > 0 && clipped.height > 0)
            areas.push_back(clipped);
    };

    const std::vector<DrawItem>& old = before.Items();
    std::unordered_map<std::uint64_t, std::size_t> oldIndex;
    oldIndex.reserve(old.size());
    std::unordered_set<std::uint64_t> doubled;
    for (std::size_t i = 0; i < old.size(); ++i)
        if (!oldIndex.emplace(old[i].owner, i).second)
            doubled.insert(old[i].owner);
    std::vector<bool> isMatched(old.size(), false);
    // The old index of the latest item matched so far: an item matched
    // below it was drawn before that item and now comes after.
    std::size_t latest = 0;
    bool isAnyMatched = false;
    for (const DrawItem& item : now.Items()) {
        const auto found = oldIndex.find(item.owner);
        // New, or not to be matched safely: an owner the old frame drew
        // twice, or one this frame draws again. Painted where it is now (its
        // old places are painted as unmatched).
        if (found == oldIndex.end() || doubled.count(item.owner) != 0 || isMatched[found->second]) {
            add(item.reach);
            continue;
        }
        const std::size_t i = found->second;
        isMatched[i] = true;
        const DrawItem& was = old[i];
        const bool isReordered = isAnyMatched && i < latest;
        if (was.look != item.look || was.reach != item.reach || isReordered) {
            add(was.reach);
            add(item.reach);
        }
        if (!isAnyMatched || i > latest)
            latest = i;
        isAnyMatched = true;
    }
    for (std::size_t i = 0; i < old.size(); ++i)
        if (!isMatched[i])
            add(old[i].reach);

    // Merged until no two touch: each area is then painted once. Past a
    // point one rectangle is cheaper than many.
    if (areas.size() > maxAreasMerged)
        return {whole};
    std::vector<sf::IntRect> merged;
    for (sf::IntRect area : areas) {
        // Each area swallows the merged ones it touches, growing as it goes.
        for (std::size_t k = 0; k < merged.size();)
            if (Touches(merged[k], area)) {
                area = Enclose(merged[k], area);
                merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(k));
                k = 0;
            } else {
                ++k;
            }
        merged.push_back(area);
    }
    areas = std::move(merged);
    long long total = 0;
    for (const sf::IntRect& area : areas)
        total += Area(area);
    if (total * 4 >= Area(whole) * 3)
        return {whole};
    return areas;
}
