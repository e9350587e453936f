/*
 * Draws the user interface's pictures from command words and arguments and writes them as PNG
 * files. The run function picks a command, which checks its arguments (output path, width and
 * height first), paints a Canvas and hands it to save along with a short description that is
 * stored in the file. Shapes are signed distance functions that Canvas::fill turns into coverage
 * and blend lays over what is already there, so grounds must be drawn before what stands on them.
 * A command returns 0 when the file is written, 1 when saving fails and 2 when the arguments are
 * wrong. Sizes are mostly fractions of the picture with a lower or upper limit in pixels, so that
 * small pictures keep visible lines.
 */
#include "UiArt.h"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

#include "engine/resources/Image.h"
#include "engine/resources/TrueTypeFont.h"

namespace uiart {
namespace {

// The default value is fully transparent black, which is what a new Canvas holds in its pixels
// before anything is drawn.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;  // 0 to 1, straight alpha
};

// Scales the colour and leaves its opacity alone. Channels are capped at 1, so a bright colour
// turns paler when lightened: 0.9 times 1.3 would be 1.17 and becomes 1, while 0.5 becomes 0.65.
Rgba shade(Rgba c, float k) {
    return {std::min(1.f, c.r * k), std::min(1.f, c.g * k), std::min(1.f, c.b * k), c.a};
}
// Goes from a at t = 0 to b at t = 1, opacity included. It does not limit t, so a caller that
// computes t from a position wraps it in clamp01 first.
Rgba mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Replaces the opacity rather than scaling it. A caller that wants to keep a translucent colour
// translucent passes a product such as c.a * 0.9.
Rgba alpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }
Rgba rgb(int r, int g, int b, int a = 255) { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }

// Takes RRGGBB or RRGGBBAA with no prefix; six digits mean an opaque colour. For example D8B46880
// gives an opacity of 0x80 / 255, about 0.5. On a false return c keeps its old value.
bool parseColor(const std::string& s, Rgba& c) {
    if (s.size() != 6 && s.size() != 8) return false;
    for (char ch : s)
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
    // The fourth entry is the opacity and stays 255 when the text has no fourth pair. The digits
    // were checked above, so stoul finds a number in each pair and does not throw.
    int v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i * 2 < s.size(); ++i) v[i] = int(std::stoul(s.substr(i * 2, 2), nullptr, 16));
    c = rgb(v[0], v[1], v[2], v[3]);
    return true;
}

// Accepts a decimal number that fills the whole string: "12" passes and "12x" does not, because
// end stops at the x. A sign is allowed, so "-3" passes here and callers that need a positive
// number test that themselves.
bool parseInt(const std::string& s, int& v) {
    char* end = nullptr;
    const long l = std::strtol(s.c_str(), &end, 10);
    // For an empty string strtol leaves end at the terminating zero, which looks like full
    // success, hence the separate test.
    if (s.empty() || *end) return false;
    v = int(l);
    return true;
}

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Signed distances (negative inside) of the shapes everything is drawn from; a pixel's
// coverage is 0.5 minus its distance, which anti-aliases every edge by one pixel.
float sdCircle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }
// Distance to a rounded box. The half sizes are shrunk by the radius, the distance to that inner
// box is taken, and the radius is subtracted again, which rounds the corners. For a box from 0 to
// 10 with radius 2, the half size is 3: the middle gives -3 - 2 = -5, and the point (12, 5) gives
// 4 - 2 = 2.
float sdBox(float x, float y, float x0, float y0, float x1, float y1, float radius) {
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    // The first term counts outside the inner box, the second inside it, and one of the two is
    // zero at a given point.
    return std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - radius;
}
// Distance to a thick line with round ends. The point is projected on the segment and t is held
// between 0 and 1, so beyond an end the distance is measured from that end. A segment of no length
// keeps t at 0 and gives a disc.
float sdSegment(float x, float y, float ax, float ay, float bx, float by, float half) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    const float t = len2 > 0 ? clamp01((px * dx + py * dy) / len2) : 0;
    return std::hypot(px - dx * t, py - dy * t) - half;
}
struct Pt {
    float x, y;
};
// Distance to a closed polygon: the nearest edge gives the size and an even-odd count of crossings
// gives the sign. The points may run in either direction, and j starts at the last point so that
// the closing edge is included. Where an outline crosses itself, an area enclosed twice counts as
// outside.
float sdPolygon(float x, float y, const std::vector<Pt>& p) {
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        const float ex = p[j].x - p[i].x, ey = p[j].y - p[i].y, wx = x - p[i].x, wy = y - p[i].y;
        const float len2 = ex * ex + ey * ey;
        const float t = len2 > 0 ? clamp01((wx * ex + wy * ey) / len2) : 0;
        d = std::min(d, std::hypot(wx - ex * t, wy - ey * t));
        // Counts the edges that a ray going right from the point would cross. A horizontal edge
        // has both ends on the same side of y, so the first test already drops it before the
        // division.
        if ((p[i].y > y) != (p[j].y > y) && x < ex * (y - p[i].y) / (ey == 0 ? 1e-6f : ey) + p[i].x) inside = !inside;
    }
    return inside ? -d : d;
}

using Sdf = std::function<float(float, float)>;
using Paint = std::function<Rgba(float, float)>;

// A grid of float colours that starts transparent. The shape methods reduce to fill, which
// computes coverage and calls blend; mask calls blend directly. Later calls cover earlier ones, so
// the order of drawing is the order of the layers.
class Canvas {
public:
    // Both sizes must be positive, which the commands check before they build a canvas. The cast
    // makes the product a size_t, so it is not computed in int.
    Canvas(int w, int h) : m_w(w), m_h(h), m_px(size_t(w) * h) {}
    int width() const { return m_w; }
    int height() const { return m_h; }

    // Lays one colour over a pixel, with its opacity scaled by the coverage. Pixels outside the
    // canvas are dropped, which lets shapes and text hang over the edge. Half-opaque white on
    // opaque black gives oa = 0.5 + 1 * 0.5 = 1 and a channel of 0.5; on an empty pixel the result
    // is the new colour with its own opacity.
    void blend(int x, int y, Rgba c, float cover) {
        if (x < 0 || y < 0 || x >= m_w || y >= m_h) return;
        const float sa = c.a * clamp01(cover);
        // Leaving here also keeps oa above zero, as the three divisions below need.
        if (sa <= 0) return;
        Rgba& d = m_px[size_t(y) * m_w + x];
        const float oa = sa + d.a * (1 - sa);
        d.r = (c.r * sa + d.r * d.a * (1 - sa)) / oa;
        d.g = (c.g * sa + d.g * d.a * (1 - sa)) / oa;
        d.b = (c.b * sa + d.b * d.a * (1 - sa)) / oa;
        d.a = oa;
    }
    // Fills a shape inside its bounding box (x0, y0)-(x1, y1) with a colour per pixel.
    void fill(float x0, float y0, float x1, float y1, const Sdf& sdf, const Paint& paint) {
        // One extra pixel on each side leaves room for the soft edge, and the limits are then cut
        // to the canvas. The far limits are exclusive, so they can equal the width and height.
        const int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
        const int ix1 = std::min(m_w, int(std::ceil(x1)) + 1), iy1 = std::min(m_h, int(std::ceil(y1)) + 1);
        for (int y = iy0; y < iy1; ++y)
            for (int x = ix0; x < ix1; ++x) {
                // Distances are measured at the pixel's centre. With a vertical edge at x = 3,
                // pixel 2 has distance -0.5 and is fully covered, and pixel 3 has 0.5 and gets
                // nothing; with the edge at 3.5, pixel 3 has distance 0 and is half covered.
                const float px = x + 0.5f, py = y + 0.5f;
                const float cover = clamp01(0.5f - sdf(px, py));
                // The paint function runs for covered pixels alone, and it gets the same centre
                // coordinates as the distance function.
                if (cover > 0) blend(x, y, paint(px, py), cover);
            }
    }
    void fill(float x0, float y0, float x1, float y1, const Sdf& sdf, Rgba c) {
        fill(x0, y0, x1, y1, sdf, [c](float, float) { return c; });
    }
    // The box passes its own bounds to fill, so the shape and the area scanned cannot drift apart.
    // The paint receives canvas coordinates, not coordinates within the box, which is why the
    // gradients subtract their own top or left edge.
    void box(float x0, float y0, float x1, float y1, float r, const Paint& p) {
        fill(x0, y0, x1, y1, [=](float x, float y) { return sdBox(x, y, x0, y0, x1, y1, r); }, p);
    }
    void box(float x0, float y0, float x1, float y1, float r, Rgba c) {
        box(x0, y0, x1, y1, r, [c](float, float) { return c; });
    }
    // The outline of a rounded box, `width` wide, centred on its edge.
    void frame(float x0, float y0, float x1, float y1, float r, float width, Rgba c) {
        // Taking the absolute distance folds the inside onto the outside and leaves a band of half
        // the width on each side of the edge. The scanned area grows by the width to hold the
        // outer half.
        fill(x0 - width, y0 - width, x1 + width, y1 + width,
             [=](float x, float y) { return std::fabs(sdBox(x, y, x0, y0, x1, y1, r)) - width / 2; }, c);
    }
    void disc(float cx, float cy, float r, const Paint& p) {
        fill(cx - r, cy - r, cx + r, cy + r, [=](float x, float y) { return sdCircle(x, y, cx, cy, r); }, p);
    }
    void disc(float cx, float cy, float r, Rgba c) {
        disc(cx, cy, r, [c](float, float) { return c; });
    }
    // Here r is the radius of the middle of the stroke, so the ring reaches half its width beyond
    // r.
    void ring(float cx, float cy, float r, float width, Rgba c) {
        fill(cx - r - width, cy - r - width, cx + r + width, cy + r + width,
             [=](float x, float y) { return std::fabs(sdCircle(x, y, cx, cy, r)) - width / 2; }, c);
    }
    // The round ends reach half the width past both end points, and the scanned area is widened by
    // the same amount.
    void line(float ax, float ay, float bx, float by, float width, Rgba c) {
        const float h = width / 2;
        fill(std::min(ax, bx) - h, std::min(ay, by) - h, std::max(ax, bx) + h, std::max(ay, by) + h,
             [=](float x, float y) { return sdSegment(x, y, ax, ay, bx, by, h); }, c);
    }
    // The scanned area comes from the points themselves. The lambda holds the points by reference,
    // which is enough because fill finishes before this method returns.
    void poly(const std::vector<Pt>& p, const Paint& paint) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const Pt& q : p) {
            x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
        }
        fill(x0, y0, x1, y1, [&p](float x, float y) { return sdPolygon(x, y, p); }, paint);
    }
    void poly(const std::vector<Pt>& p, Rgba c) {
        poly(p, [c](float, float) { return c; });
    }
    // Coverage (0 to 255, width x height) laid at (ox, oy).
    void mask(const std::vector<uint8_t>& cover, int w, int h, int ox, int oy, Rgba c) {
        // The coverage is row by row and must hold at least w times h values. The offset may be
        // negative or run past the far edge; blend drops what falls outside.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t v = cover[size_t(y) * w + x];
                if (v) blend(ox + x, oy + y, c, v / 255.f);
            }
    }

    // Rounds to the nearest of 256 levels, so 0.5 becomes 128. The colours stay unmultiplied by
    // their opacity, in the order red, green, blue, alpha.
    std::vector<uint8_t> rgba() const {
        std::vector<uint8_t> out(m_px.size() * 4);
        for (size_t i = 0; i < m_px.size(); ++i) {
            const Rgba& p = m_px[i];
            out[i * 4 + 0] = uint8_t(std::lround(clamp01(p.r) * 255));
            out[i * 4 + 1] = uint8_t(std::lround(clamp01(p.g) * 255));
            out[i * 4 + 2] = uint8_t(std::lround(clamp01(p.b) * 255));
            out[i * 4 + 3] = uint8_t(std::lround(clamp01(p.a) * 255));
        }
        return out;
    }

private:
    int m_w, m_h;
    std::vector<Rgba> m_px;
};

// Creates the folders on the way to a file, one prefix at a time: "a/b/c.png" makes "a" and then
// "a/b". The search starts at index 1 so that an absolute path does not ask for an empty name.
// Results are ignored because a folder that exists also makes mkdir fail; a real failure shows
// when the file is written.
void makeParents(const std::string& path) {
    for (size_t p = path.find('/', 1); p != std::string::npos; p = path.find('/', p + 1))
        ::mkdir(path.substr(0, p).c_str(), 0755);
}

// PNG stores its numbers with the highest byte first, so 0x01020304 is appended as 01, 02, 03, 04.
void put32be(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 3; i >= 0; --i) v.push_back(uint8_t(x >> (8 * i)));
}

// Writes the canvas as a PNG with a "Content" text chunk before its end chunk.
bool save(const Canvas& cv, const std::string& path, const std::string& content) {
    // The picture goes to disk first, is read back whole, gets its text chunk and is written
    // again. A false return after the first write can therefore leave a file at the path.
    makeParents(path);
    const std::vector<uint8_t> px = cv.rgba();
    if (!engine::Image::writePNG(path, cv.width(), cv.height(), px.data())) return false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::vector<uint8_t> bytes;
    uint8_t buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    // Guards the insertion point below, which counts 12 bytes back from the end.
    if (bytes.size() < 12) return false;
    std::vector<uint8_t> chunk;
    // A tEXt chunk holds a keyword, one zero byte and the text. The zero is added as a single
    // character, since a string literal would end at it. For the content "bar" the body is 7 + 1 +
    // 3 = 11 bytes, and that is the length written; the type and the checksum are not counted.
    const std::string body = std::string("Content") + '\0' + content;
    put32be(chunk, uint32_t(body.size()));
    const char type[] = "tEXt";
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    // The checksum covers the type and the body but not the length, so it starts 4 bytes into the
    // chunk.
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, chunk.data() + 4, uInt(chunk.size() - 4));
    put32be(chunk, uint32_t(crc));
    bytes.insert(bytes.end() - 12, chunk.begin(), chunk.end());  // the IEND chunk is 12 bytes
    f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing comes first in the expression, so the file is closed even after a short write, and
    // an error on the final flush also counts as a failure.
    return std::fclose(f) == 0 && ok;
}

std::shared_ptr<engine::TrueTypeFont> font(int px) { return engine::TrueTypeFont::get("STHeitiSC-Medium", px); }

// The largest size at most maxPx at which the text fits the box on one line (two lines
// when one does not fit at the smallest size).
int fitText(const std::string& text, int boxW, int boxH, int maxPx, bool& wrap) {
    // Tries sizes downward until one fits, first on one line, where a layout width of 0 stands for
    // no limit, then wrapped to the box. The wrap flag tells the caller which layout to repeat. A
    // return of 0 means the font could not be had.
    wrap = false;
    for (int px = maxPx; px >= 10; --px) {
        auto f = font(px);
        if (!f) return 0;
        const auto lay = f->layout(text, 0);
        if (lay.width <= boxW && f->lineHeight() <= boxH) return px;
    }
    wrap = true;
    // Starts at half the box height so that two lines have a chance. With maxPx 26 and a box 20
    // high it tries 10 and then 9.
    for (int px = std::min(maxPx, boxH / 2); px >= 9; --px) {
        auto f = font(px);
        const auto lay = f->layout(text, boxW);
        if (lay.width <= boxW && lay.height <= boxH) return px;
    }
    // The smallest size is returned even if the text does not fit at it.
    return 9;
}

// Text centred in a box, with a dark rim so it reads on any ground.
void text(Canvas& cv, const std::string& utf8, int x0, int y0, int x1, int y1, int maxPx, Rgba c, Rgba rim) {
    // An empty text or a box with no area draws nothing, so callers can pass computed boxes
    // without testing them.
    if (utf8.empty() || x1 <= x0 || y1 <= y0) return;
    bool wrap = false;
    const int bw = x1 - x0, bh = y1 - y0;
    const int px = fitText(utf8, bw, bh, maxPx, wrap);
    auto f = font(px);
    if (!f) return;
    // Must use the same width limit that fitText judged by, or the lines could break differently
    // from the measured ones.
    const auto lay = f->layout(utf8, wrap ? bw : 0);
    const std::vector<uint8_t> cover =
        f->render(lay, bw, bh, engine::TrueTypeFont::HAlign::Center, engine::TrueTypeFont::VAlign::Center);
    // The rim is the same coverage laid down eight times, one pixel off in each direction, before
    // the text itself goes on top. Overlapping copies add up, so the rim is denser than one copy.
    // A rim with opacity 0 skips this step.
    if (rim.a > 0)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy) cv.mask(cover, bw, bh, x0 + dx, y0 + dy, alpha(rim, rim.a * 0.8f));
    cv.mask(cover, bw, bh, x0, y0, c);
}

// Shared by the drawings below: gold for borders and lines, the slightly translucent dark ink as
// the rim of texts, and a warm white for texts and glyphs.
const Rgba kGold = rgb(0xD8, 0xB4, 0x68);
const Rgba kInk = rgb(0x14, 0x10, 0x0C, 230);
const Rgba kWhite = rgb(0xFF, 0xFA, 0xF0);

// A button's plate: rounded, lit from above, with a dark edge and a highlight line.
void plate(Canvas& cv, float x0, float y0, float x1, float y1, Rgba c) {
    // The corner radius is a third of the height but at most 9. The dark box is drawn first and
    // the lit one lies 1.5 pixels inside it, so what remains of the first is the edge.
    const float r = std::min(9.f, (y1 - y0) / 3);
    const float h = y1 - y0;
    cv.box(x0, y0, x1, y1, r, shade(c, 0.35f));
    cv.box(x0 + 1.5f, y0 + 1.5f, x1 - 1.5f, y1 - 1.5f, std::max(1.f, r - 1.5f),
           [=](float, float y) { return mix(shade(c, 1.3f), shade(c, 0.75f), clamp01((y - y0) / h)); });
    // Starts and ends one radius in, which keeps the highlight off the rounded corners.
    cv.line(x0 + r, y0 + 3, x1 - r, y0 + 3, 1.2f, rgb(255, 255, 255, 70));
}

// A window's plate: a dark rim, the fill lit from above, a gold border and corner studs,
// and a title strip when the window has a title.
void panel(Canvas& cv, Rgba fill, const std::string& title) {
    // The plate fills the whole canvas. For a window of 300 x 200 the radius is 12, the border
    // lies 7 pixels in and the title strip ends about 33 pixels below the border's inset limit or
    // less, as it takes a sixth of the height up to 44.
    const float w = float(cv.width()), h = float(cv.height());
    const float r = std::min(12.f, std::min(w, h) / 6);
    // The rim is made opaque whatever the opacity of the fill. A translucent fill is laid over it,
    // so it darkens toward the rim's colour and does not let the background through.
    cv.box(0, 0, w, h, r, alpha(shade(fill, 0.3f), 1));
    cv.box(3, 3, w - 3, h - 3, std::max(1.f, r - 3),
           [=](float, float y) { return mix(shade(fill, 1.18f), shade(fill, 0.85f), clamp01(y / h)); });
    const float inset = std::min(7.f, std::min(w, h) / 8);
    // Small pictures drop the details that would crowd them: the border needs a shorter side of
    // 40, the studs 60, and the title a height of 80.
    if (std::min(w, h) >= 40) cv.frame(inset, inset, w - inset, h - inset, std::max(1.f, r - inset), 1.6f, alpha(kGold, 0.9f));
    if (!title.empty() && h >= 80) {
        const float band = std::min(44.f, h / 6);
        cv.box(inset + 2, inset + 2, w - inset - 2, inset + band, 4, alpha(shade(fill, 0.6f), 1));
        cv.line(inset + 8, inset + band, w - inset - 8, inset + band, 1.5f, alpha(kGold, 0.8f));
        // The title has the middle three fifths of the width, and long titles shrink to fit there
        // instead of running into the corners.
        text(cv, title, int(w * 0.2f), int(inset + 2), int(w * 0.8f), int(inset + band), 26, rgb(0xF8, 0xE0, 0x9C), kInk);
    }
    // Diamonds reaching 5 pixels from the border's corners, drawn last so that they cover the
    // border and the title strip.
    if (std::min(w, h) >= 60)
        for (const Pt& p : {Pt{inset, inset}, Pt{w - inset, inset}, Pt{inset, h - inset}, Pt{w - inset, h - inset}})
            cv.poly({{p.x, p.y - 5}, {p.x + 5, p.y}, {p.x, p.y + 5}, {p.x - 5, p.y}}, kGold);
}

// Glyphs in a box of side s at (ox, oy); strokes scale with the box.
bool glyph(Canvas& cv, const std::string& name, float ox, float oy, float s, Rgba c) {
    // Draws a glyph by name and returns false, with nothing drawn, for a name it does not know.
    // The stroke t and the reach m follow the box: a side of 100 gives t = 13 and m = 28, and the
    // stroke stays at least 2. As y grows downward, subtracting m moves toward the top.
    const float cx = ox + s / 2, cy = oy + s / 2, t = std::max(2.f, s * 0.13f), m = s * 0.28f;
    auto tri = [&](float ax, float ay, float bx, float by, float qx, float qy) {
        cv.poly({{ax, ay}, {bx, by}, {qx, qy}}, c);
    };
    if (name == "close") {
        cv.line(cx - m, cy - m, cx + m, cy + m, t, c);
        cv.line(cx + m, cy - m, cx - m, cy + m, t, c);
    } else if (name == "left") {
        tri(cx - m, cy, cx + m * 0.7f, cy - m, cx + m * 0.7f, cy + m);
    } else if (name == "right") {
        tri(cx + m, cy, cx - m * 0.7f, cy - m, cx - m * 0.7f, cy + m);
    } else if (name == "up") {
        tri(cx, cy - m, cx - m, cy + m * 0.7f, cx + m, cy + m * 0.7f);
    } else if (name == "down") {
        tri(cx, cy + m, cx - m, cy - m * 0.7f, cx + m, cy - m * 0.7f);
    } else if (name == "first" || name == "last") {
        // One drawing serves both ends: d mirrors it, so the arrow's tip and the bar beyond it lie
        // to the left for "first" and to the right for "last".
        const float d = name == "first" ? -1.f : 1.f;
        tri(cx + d * m * 0.6f, cy, cx - d * m * 0.5f, cy - m, cx - d * m * 0.5f, cy + m);
        cv.line(cx + d * m, cy - m, cx + d * m, cy + m, t, c);
    } else if (name == "plus" || name == "minus") {
        cv.line(cx - m, cy, cx + m, cy, t, c);
        if (name == "plus") cv.line(cx, cy - m, cx, cy + m, t, c);
    } else if (name == "check") {
        cv.line(cx - m, cy, cx - m * 0.2f, cy + m * 0.75f, t * 1.1f, c);
        cv.line(cx - m * 0.2f, cy + m * 0.75f, cx + m * 1.05f, cy - m * 0.8f, t * 1.1f, c);
    } else if (name == "dot") {
        cv.disc(cx, cy, s * 0.22f, c);
    } else if (name == "knob") {
        // A dark disc slightly larger than the lit one leaves a rim. The shading is measured from
        // a point up and to the left of the centre, which makes the disc look round.
        cv.disc(cx, cy, s * 0.46f, alpha(shade(c, 0.4f), c.a));
        cv.disc(cx, cy, s * 0.42f, [=](float x, float y) {
            const float d = std::hypot(x - (cx - s * 0.12f), y - (cy - s * 0.12f)) / (s * 0.6f);
            return mix(shade(c, 1.35f), shade(c, 0.7f), clamp01(d));
        });
    } else if (name == "ring") {
        // The parts scale the opacity of the given colour, so a translucent colour gives an even
        // fainter ring. The four triangles point outward, with tips 0.41 and bases 0.31 of the
        // side away from the centre.
        cv.disc(cx, cy, s * 0.48f, alpha(shade(c, 0.25f), c.a * 0.45f));
        cv.ring(cx, cy, s * 0.45f, std::max(2.f, s * 0.035f), alpha(c, c.a * 0.9f));
        cv.ring(cx, cy, s * 0.2f, std::max(1.f, s * 0.015f), alpha(c, c.a * 0.5f));
        const float a = s * 0.36f, b = s * 0.05f;
        tri(cx, cy - a - b, cx - b, cy - a + b, cx + b, cy - a + b);
        tri(cx, cy + a + b, cx - b, cy + a - b, cx + b, cy + a - b);
        tri(cx - a - b, cy, cx - a + b, cy - b, cx - a + b, cy + b);
        tri(cx + a + b, cy, cx + a - b, cy - b, cx + a - b, cy + b);
    } else if (name == "star") {
        std::vector<Pt> p;
        // Ten corners 36 degrees apart, alternating between the outer radius 0.44 and the inner
        // radius 0.19. The start at -0.5 pi puts the first tip straight up.
        for (int i = 0; i < 10; ++i) {
            const float ang = float(M_PI) * (-0.5f + i * 0.2f), rr = (i % 2 ? 0.19f : 0.44f) * s;
            p.push_back({cx + rr * std::cos(ang), cy + rr * std::sin(ang)});
        }
        cv.poly(p, c);
    } else if (name == "lock") {
        // The shackle is a full ring whose lower part the body then covers, and the keyhole goes
        // on last.
        cv.ring(cx, cy - s * 0.1f, s * 0.17f, t * 0.8f, c);
        cv.box(cx - s * 0.27f, cy - s * 0.05f, cx + s * 0.27f, cy + s * 0.33f, s * 0.05f, c);
        cv.disc(cx, cy + s * 0.12f, s * 0.05f, shade(c, 0.3f));
    } else if (name == "menu") {
        for (int i = -1; i <= 1; ++i) cv.line(cx - m, cy + i * m * 0.7f, cx + m, cy + i * m * 0.7f, t * 0.8f, c);
    } else if (name == "refresh") {
        cv.fill(ox, oy, ox + s, oy + s, [=](float x, float y) {
            const float d = std::fabs(sdCircle(x, y, cx, cy, m)) - t / 2;
            // Raising the distance to 0.6 makes the coverage 0.5 - 0.6, below zero, so that part
            // of the ring is not drawn. The icons below cut their arcs in the same way.
            return (x > cx && y < cy) ? std::max(d, 0.6f) : d;  // a gap at the top right
        }, c);
        // The arrowhead sits on the right end of the arc, just under the gap, and points down
        // along the circle.
        tri(cx + m + t, cy - t * 0.2f, cx + m - t * 1.4f, cy - t * 0.2f, cx + m - t * 0.2f, cy + t * 1.4f);
    } else if (name == "search") {
        cv.ring(cx - s * 0.06f, cy - s * 0.06f, s * 0.2f, t * 0.8f, c);
        cv.line(cx + s * 0.09f, cy + s * 0.09f, cx + s * 0.3f, cy + s * 0.3f, t, c);
    } else if (name == "speaker" || name == "mute") {
        cv.poly({{cx - m, cy - m * 0.4f}, {cx - m * 0.4f, cy - m * 0.4f}, {cx + m * 0.2f, cy - m},
                 {cx + m * 0.2f, cy + m}, {cx - m * 0.4f, cy + m * 0.4f}, {cx - m, cy + m * 0.4f}}, c);
        // Both names share the body above; "speaker" adds the right-hand part of a ring as a sound
        // wave and "mute" adds a small cross in the same place.
        if (name == "speaker") {
            cv.fill(ox, oy, ox + s, oy + s, [=](float x, float y) {
                const float d = std::fabs(sdCircle(x, y, cx + m * 0.2f, cy, m * 0.9f)) - t * 0.35f;
                return x < cx + m * 0.6f ? std::max(d, 0.6f) : d;
            }, c);
        } else {
            cv.line(cx + m * 0.5f, cy - m * 0.5f, cx + m * 1.1f, cy + m * 0.5f, t * 0.6f, c);
            cv.line(cx + m * 1.1f, cy - m * 0.5f, cx + m * 0.5f, cy + m * 0.5f, t * 0.6f, c);
        }
    } else if (name == "mic") {
        cv.box(cx - m * 0.35f, cy - m, cx + m * 0.35f, cy + m * 0.3f, m * 0.35f, c);
        cv.line(cx, cy + m * 0.55f, cx, cy + m, t * 0.6f, c);
        cv.line(cx - m * 0.45f, cy + m, cx + m * 0.45f, cy + m, t * 0.6f, c);
    } else if (name == "keyboard") {
        cv.box(cx - m * 1.1f, cy - m * 0.6f, cx + m * 1.1f, cy + m * 0.6f, 3, c);
        // Two rows of four keys. The step is 0.5 m and a key is 0.35 m wide, which leaves 0.15 m
        // between neighbours.
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 4; ++k)
                cv.box(cx - m * 0.95f + k * m * 0.5f, cy - m * 0.45f + r * m * 0.45f, cx - m * 0.6f + k * m * 0.5f,
                       cy - m * 0.12f + r * m * 0.45f, 1, shade(c, 0.35f));
    } else if (name == "gear") {
        cv.fill(ox, oy, ox + s, oy + s, [=](float x, float y) {
            // The sign of cos(8 * angle) changes sixteen times in a turn, which switches the
            // radius between 0.37 and 0.3 of the side and so makes eight teeth.
            const float ang = std::atan2(y - cy, x - cx);
            const float rr = s * (0.3f + 0.07f * (std::cos(ang * 8) > 0 ? 1.f : 0.f));
            // Taking the larger of two distances keeps the area common to both shapes, and a
            // negated distance means the outside of a shape. Together they cut the hole out of the
            // wheel, so the ground shows through it.
            return std::max(sdCircle(x, y, cx, cy, rr), -sdCircle(x, y, cx, cy, s * 0.11f));
        }, c);
    } else if (name == "box") {  // an empty check box
        cv.box(ox + s * 0.1f, oy + s * 0.1f, ox + s * 0.9f, oy + s * 0.9f, s * 0.12f, alpha(shade(c, 0.3f), 0.9f));
        cv.frame(ox + s * 0.14f, oy + s * 0.14f, ox + s * 0.86f, oy + s * 0.86f, s * 0.1f, std::max(1.5f, s * 0.05f), c);
    } else if (name == "page") {  // a dot of the page row
        cv.disc(cx, cy, s * 0.3f, c);
    } else {
        return false;
    }
    return true;
}

using IconFn = std::function<void(Canvas&, float ox, float oy, float s, Rgba c)>;

// Icons by kind, each drawn in a square of side s at (ox, oy) in its colour and shades.
const std::map<std::string, IconFn>& icons() {
    // Built on the first call and kept for the rest of the run. An entry here is all a new icon
    // needs: the commands look kinds up in this table and iconKinds lists them from it.
    static const std::map<std::string, IconFn> table = [] {
        std::map<std::string, IconFn> m;
        // Colours that do not follow the caller's colour. The icons that use them capture copies,
        // since these variables end with the building function while the icons live on.
        const Rgba steel = rgb(0xD0, 0xD6, 0xDE), wood = rgb(0x8A, 0x5A, 0x2E), dark = rgb(0x30, 0x24, 0x1C);
        m["potion"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.box(x + s * 0.4f, y + s * 0.12f, x + s * 0.6f, y + s * 0.38f, 2, rgb(0xE8, 0xF0, 0xF8, 220));
            cv.box(x + s * 0.37f, y + s * 0.08f, x + s * 0.63f, y + s * 0.16f, 2, rgb(0x9A, 0x6A, 0x3A));
            // The pale disc is the glass and the smaller one on it the liquid, whose shade runs
            // from the liquid's upper part down to the bottom. The small white disc on top is a
            // reflection.
            cv.disc(x + s * 0.5f, y + s * 0.62f, s * 0.28f, rgb(0xE8, 0xF0, 0xF8, 230));
            cv.disc(x + s * 0.5f, y + s * 0.64f, s * 0.24f, [=](float, float py) {
                return mix(shade(c, 1.4f), shade(c, 0.75f), clamp01((py - (y + s * 0.45f)) / (s * 0.45f)));
            });
            cv.disc(x + s * 0.42f, y + s * 0.56f, s * 0.05f, rgb(255, 255, 255, 200));
        };
        // Drawn from the blade down to the pommel. The caller's colour goes to the guard and the
        // pommel, while blade and grip keep their fixed colours.
        m["sword"] = [steel, wood](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.poly({{x + s * 0.78f, y + s * 0.12f}, {x + s * 0.88f, y + s * 0.22f}, {x + s * 0.42f, y + s * 0.68f},
                     {x + s * 0.32f, y + s * 0.58f}}, steel);
            cv.line(x + s * 0.8f, y + s * 0.2f, x + s * 0.4f, y + s * 0.6f, 1, rgb(255, 255, 255, 160));
            cv.line(x + s * 0.22f, y + s * 0.56f, x + s * 0.44f, y + s * 0.78f, s * 0.08f, c);
            cv.line(x + s * 0.34f, y + s * 0.66f, x + s * 0.16f, y + s * 0.84f, s * 0.07f, wood);
            cv.disc(x + s * 0.14f, y + s * 0.86f, s * 0.06f, c);
        };
        m["staff"] = [wood](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.line(x + s * 0.25f, y + s * 0.88f, x + s * 0.68f, y + s * 0.3f, s * 0.08f, wood);
            cv.disc(x + s * 0.72f, y + s * 0.24f, s * 0.16f, shade(c, 0.6f));
            cv.disc(x + s * 0.72f, y + s * 0.24f, s * 0.12f, shade(c, 1.3f));
        };
        m["bow"] = [wood](Canvas& cv, float x, float y, float s, Rgba c) {
            // The bow is a ring cut off left of 0.42 of the side, so the arc on the right is left;
            // the string and the arrow are lines laid over it.
            cv.fill(x, y, x + s, y + s, [=](float px, float py) {
                const float d = std::fabs(sdCircle(px, py, x + s * 0.2f, y + s * 0.5f, s * 0.45f)) - s * 0.04f;
                return px < x + s * 0.42f ? std::max(d, 0.6f) : d;
            }, wood);
            cv.line(x + s * 0.45f, y + s * 0.1f, x + s * 0.45f, y + s * 0.9f, 1.2f, rgb(0xF0, 0xF0, 0xE0));
            cv.line(x + s * 0.12f, y + s * 0.5f, x + s * 0.85f, y + s * 0.5f, s * 0.04f, c);
        };
        m["dagger"] = [steel, wood](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.poly({{x + s * 0.5f, y + s * 0.1f}, {x + s * 0.6f, y + s * 0.55f}, {x + s * 0.4f, y + s * 0.55f}}, steel);
            cv.line(x + s * 0.3f, y + s * 0.58f, x + s * 0.7f, y + s * 0.58f, s * 0.07f, c);
            cv.line(x + s * 0.5f, y + s * 0.62f, x + s * 0.5f, y + s * 0.85f, s * 0.08f, wood);
        };
        m["armour"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.poly({{x + s * 0.3f, y + s * 0.15f}, {x + s * 0.42f, y + s * 0.22f}, {x + s * 0.58f, y + s * 0.22f},
                     {x + s * 0.7f, y + s * 0.15f}, {x + s * 0.9f, y + s * 0.32f}, {x + s * 0.78f, y + s * 0.45f},
                     {x + s * 0.74f, y + s * 0.4f}, {x + s * 0.72f, y + s * 0.86f}, {x + s * 0.28f, y + s * 0.86f},
                     {x + s * 0.26f, y + s * 0.4f}, {x + s * 0.22f, y + s * 0.45f}, {x + s * 0.1f, y + s * 0.32f}},
                    [=](float, float py) { return mix(shade(c, 1.3f), shade(c, 0.7f), clamp01((py - y) / s)); });
            cv.line(x + s * 0.5f, y + s * 0.3f, x + s * 0.5f, y + s * 0.82f, 1.5f, shade(c, 0.5f));
        };
        m["helmet"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            // The dome is a disc cut flat at 0.7 of the height, because the second distance is
            // negative above that line. The brim is drawn afterwards and hides the cut.
            cv.fill(x, y, x + s, y + s, [=](float px, float py) {
                return std::max(sdCircle(px, py, x + s * 0.5f, y + s * 0.55f, s * 0.34f), py - (y + s * 0.7f));
            }, [=](float, float py) { return mix(shade(c, 1.35f), shade(c, 0.75f), clamp01((py - y) / s)); });
            cv.box(x + s * 0.14f, y + s * 0.66f, x + s * 0.86f, y + s * 0.76f, 2, shade(c, 0.8f));
            cv.line(x + s * 0.5f, y + s * 0.24f, x + s * 0.5f, y + s * 0.66f, s * 0.06f, shade(c, 0.6f));
        };
        m["boots"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.poly({{x + s * 0.3f, y + s * 0.15f}, {x + s * 0.55f, y + s * 0.15f}, {x + s * 0.55f, y + s * 0.62f},
                     {x + s * 0.85f, y + s * 0.72f}, {x + s * 0.85f, y + s * 0.85f}, {x + s * 0.28f, y + s * 0.85f}},
                    [=](float px, float) { return mix(shade(c, 1.25f), shade(c, 0.75f), clamp01((px - x) / s)); });
            cv.box(x + s * 0.26f, y + s * 0.8f, x + s * 0.87f, y + s * 0.88f, 2, shade(c, 0.45f));
        };
        m["gloves"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.box(x + s * 0.3f, y + s * 0.35f, x + s * 0.7f, y + s * 0.75f, s * 0.08f, c);
            // The fingers are a tenth of the side apart and 0.08 wide. They reach down to 0.42,
            // past the top of the palm at 0.35, so no gap shows between them.
            for (int i = 0; i < 4; ++i)
                cv.box(x + s * (0.3f + i * 0.1f), y + s * 0.15f, x + s * (0.38f + i * 0.1f), y + s * 0.42f, s * 0.04f, shade(c, 1.15f));
            cv.box(x + s * 0.32f, y + s * 0.72f, x + s * 0.68f, y + s * 0.86f, 2, shade(c, 0.6f));
        };
        m["belt"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.box(x + s * 0.08f, y + s * 0.4f, x + s * 0.92f, y + s * 0.6f, 3, c);
            cv.box(x + s * 0.4f, y + s * 0.34f, x + s * 0.6f, y + s * 0.66f, 2, rgb(0xE8, 0xC0, 0x50));
        };
        m["ring"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.ring(x + s * 0.5f, y + s * 0.6f, s * 0.22f, s * 0.08f, rgb(0xE8, 0xC0, 0x50));
            cv.poly({{x + s * 0.5f, y + s * 0.14f}, {x + s * 0.64f, y + s * 0.3f}, {x + s * 0.5f, y + s * 0.42f},
                     {x + s * 0.36f, y + s * 0.3f}}, c);
        };
        m["necklace"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            // Keeps the lower half of a ring as the chain, by the same cut at 0.6; the pendant
            // hangs over its lowest point.
            cv.fill(x, y, x + s, y + s, [=](float px, float py) {
                const float d = std::fabs(sdCircle(px, py, x + s * 0.5f, y + s * 0.3f, s * 0.32f)) - s * 0.025f;
                return py < y + s * 0.3f ? std::max(d, 0.6f) : d;
            }, rgb(0xE8, 0xC0, 0x50));
            cv.disc(x + s * 0.5f, y + s * 0.7f, s * 0.12f, c);
        };
        m["shield"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.poly({{x + s * 0.18f, y + s * 0.15f}, {x + s * 0.82f, y + s * 0.15f}, {x + s * 0.8f, y + s * 0.55f},
                     {x + s * 0.5f, y + s * 0.88f}, {x + s * 0.2f, y + s * 0.55f}},
                    [=](float px, float) { return mix(shade(c, 1.3f), shade(c, 0.7f), clamp01((px - x) / s)); });
            cv.line(x + s * 0.5f, y + s * 0.2f, x + s * 0.5f, y + s * 0.8f, s * 0.05f, rgb(0xE8, 0xC0, 0x50));
        };
        // The whole outline comes first in a darker shade; the lighter top facet and the middle
        // facet are then laid inside it, which gives the cut look from one colour.
        m["gem"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.poly({{x + s * 0.3f, y + s * 0.22f}, {x + s * 0.7f, y + s * 0.22f}, {x + s * 0.86f, y + s * 0.4f},
                     {x + s * 0.5f, y + s * 0.86f}, {x + s * 0.14f, y + s * 0.4f}}, shade(c, 0.8f));
            cv.poly({{x + s * 0.3f, y + s * 0.22f}, {x + s * 0.7f, y + s * 0.22f}, {x + s * 0.6f, y + s * 0.4f},
                     {x + s * 0.4f, y + s * 0.4f}}, shade(c, 1.4f));
            cv.poly({{x + s * 0.4f, y + s * 0.4f}, {x + s * 0.6f, y + s * 0.4f}, {x + s * 0.5f, y + s * 0.86f}}, shade(c, 1.1f));
        };
        m["ore"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.poly({{x + s * 0.15f, y + s * 0.7f}, {x + s * 0.25f, y + s * 0.35f}, {x + s * 0.5f, y + s * 0.2f},
                     {x + s * 0.78f, y + s * 0.32f}, {x + s * 0.88f, y + s * 0.66f}, {x + s * 0.6f, y + s * 0.84f},
                     {x + s * 0.3f, y + s * 0.84f}}, rgb(0x80, 0x78, 0x70));
            cv.poly({{x + s * 0.35f, y + s * 0.45f}, {x + s * 0.5f, y + s * 0.35f}, {x + s * 0.58f, y + s * 0.52f},
                     {x + s * 0.42f, y + s * 0.6f}}, c);
            cv.disc(x + s * 0.68f, y + s * 0.62f, s * 0.06f, shade(c, 1.3f));
        };
        m["herb"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.line(x + s * 0.5f, y + s * 0.88f, x + s * 0.5f, y + s * 0.3f, s * 0.05f, shade(c, 0.6f));
            // Three leaves down the stem, the middle one on the right and the other two on the
            // left, as d is -1, 1, -1.
            for (int i = 0; i < 3; ++i) {
                const float yy = y + s * (0.35f + i * 0.17f), d = (i % 2 ? 1.f : -1.f);
                cv.poly({{x + s * 0.5f, yy}, {x + s * (0.5f + d * 0.34f), yy - s * 0.12f},
                         {x + s * (0.5f + d * 0.22f), yy + s * 0.06f}}, c);
            }
            cv.disc(x + s * 0.5f, y + s * 0.24f, s * 0.09f, shade(c, 1.3f));
        };
        m["wood"] = [wood](Canvas& cv, float x, float y, float s, Rgba c) {
            // Two logs, the second lower and a little darker, with a disc in the caller's colour
            // as the cut face near the right end.
            for (int i = 0; i < 2; ++i) {
                const float yy = y + s * (0.4f + i * 0.22f);
                cv.box(x + s * 0.12f, yy, x + s * 0.88f, yy + s * 0.18f, s * 0.09f, i ? shade(wood, 0.85f) : wood);
                cv.disc(x + s * 0.8f, yy + s * 0.09f, s * 0.08f, c);
            }
        };
        m["cloth"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.box(x + s * 0.15f, y + s * 0.25f, x + s * 0.85f, y + s * 0.75f, 4, c);
            for (int i = 0; i < 3; ++i)
                cv.line(x + s * 0.2f, y + s * (0.35f + i * 0.15f), x + s * 0.8f, y + s * (0.35f + i * 0.15f), 1.2f, shade(c, 0.6f));
        };
        m["fish"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.fill(x, y, x + s, y + s, [=](float px, float py) {
                // An ellipse by scaling: the position is divided by the half axes, 1 is
                // subtracted, and the result is multiplied by the shorter half axis to get back to
                // pixels. This is close to a true distance above and below; at the left and right
                // ends it is 0.18 / 0.32 of one, so the soft edge is nearly two pixels wide there.
                const float dx = (px - (x + s * 0.45f)) / (s * 0.32f), dy = (py - (y + s * 0.5f)) / (s * 0.18f);
                return (std::sqrt(dx * dx + dy * dy) - 1) * s * 0.18f;
            }, c);
            cv.poly({{x + s * 0.72f, y + s * 0.5f}, {x + s * 0.9f, y + s * 0.34f}, {x + s * 0.9f, y + s * 0.66f}}, shade(c, 0.8f));
            cv.disc(x + s * 0.26f, y + s * 0.46f, s * 0.035f, rgb(20, 20, 20));
        };
        m["scroll"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.box(x + s * 0.22f, y + s * 0.2f, x + s * 0.78f, y + s * 0.8f, 2, rgb(0xF0, 0xE0, 0xB8));
            cv.box(x + s * 0.16f, y + s * 0.14f, x + s * 0.84f, y + s * 0.24f, s * 0.05f, c);
            cv.box(x + s * 0.16f, y + s * 0.76f, x + s * 0.84f, y + s * 0.86f, s * 0.05f, c);
            for (int i = 0; i < 3; ++i)
                cv.line(x + s * 0.3f, y + s * (0.36f + i * 0.12f), x + s * 0.7f, y + s * (0.36f + i * 0.12f), 1.3f, rgb(0x70, 0x50, 0x30));
        };
        m["book"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.box(x + s * 0.2f, y + s * 0.15f, x + s * 0.8f, y + s * 0.85f, 3, c);
            cv.box(x + s * 0.28f, y + s * 0.18f, x + s * 0.78f, y + s * 0.8f, 2, rgb(0xF0, 0xE8, 0xD0));
            cv.box(x + s * 0.2f, y + s * 0.15f, x + s * 0.3f, y + s * 0.85f, 2, shade(c, 0.7f));
            cv.line(x + s * 0.4f, y + s * 0.35f, x + s * 0.7f, y + s * 0.35f, 1.3f, shade(c, 0.7f));
        };
        m["chest"] = [wood](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.box(x + s * 0.14f, y + s * 0.42f, x + s * 0.86f, y + s * 0.84f, 3, wood);
            cv.box(x + s * 0.14f, y + s * 0.24f, x + s * 0.86f, y + s * 0.46f, s * 0.1f, shade(wood, 1.2f));
            cv.box(x + s * 0.14f, y + s * 0.42f, x + s * 0.86f, y + s * 0.48f, 1, c);
            cv.box(x + s * 0.44f, y + s * 0.4f, x + s * 0.56f, y + s * 0.56f, 2, c);
        };
        m["bag"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.disc(x + s * 0.5f, y + s * 0.62f, s * 0.3f, c);
            cv.poly({{x + s * 0.38f, y + s * 0.2f}, {x + s * 0.62f, y + s * 0.2f}, {x + s * 0.56f, y + s * 0.36f},
                     {x + s * 0.44f, y + s * 0.36f}}, shade(c, 0.9f));
            cv.line(x + s * 0.38f, y + s * 0.36f, x + s * 0.62f, y + s * 0.36f, s * 0.05f, rgb(0xE8, 0xC0, 0x50));
        };
        m["coin"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.disc(x + s * 0.5f, y + s * 0.5f, s * 0.36f, shade(c, 0.7f));
            cv.disc(x + s * 0.5f, y + s * 0.5f, s * 0.3f, c);
            cv.box(x + s * 0.44f, y + s * 0.44f, x + s * 0.56f, y + s * 0.56f, 1, shade(c, 0.55f));
        };
        // Copies the function stored above, so this line must come after "gem" is set; an earlier
        // lookup would create an empty entry and copy that.
        m["diamond"] = m["gem"];
        // Bound diamonds: the diamond with a padlock at its top left corner, as bound items are
        // marked; the lower right stays for the count that cells write there.
        m["bounddiamond"] = [gem = m["gem"]](Canvas& cv, float x, float y, float s, Rgba c) {
            // The stone is drawn a little smaller and shifted to the right, which makes room for
            // the lock at the left.
            gem(cv, x + s * 0.14f, y + s * 0.06f, s * 0.84f, c);
            const Rgba gold = rgb(0xF0, 0xC0, 0x40), ink = rgb(0x40, 0x28, 0x08);
            // The lock's coordinates below are written for the lower right part of the square, and
            // this origin moves them to the upper left: its middle at 0.74 lands at 0.74 - 0.48 =
            // 0.26 of the side.
            const float lx = x - s * 0.48f, ly = y - s * 0.5f;
            // Shackle and body are drawn twice, first in ink and then a little thinner or smaller
            // in gold. What shows of the ink is an outline that sets the lock off from the stone.
            cv.ring(lx + s * 0.74f, ly + s * 0.6f, s * 0.1f, std::max(1.5f, s * 0.05f), ink);
            cv.ring(lx + s * 0.74f, ly + s * 0.6f, s * 0.1f, std::max(1.f, s * 0.03f), gold);
            cv.box(lx + s * 0.56f, ly + s * 0.62f, lx + s * 0.92f, ly + s * 0.92f, s * 0.04f, ink);
            cv.box(lx + s * 0.59f, ly + s * 0.65f, lx + s * 0.89f, ly + s * 0.89f, s * 0.03f, gold);
            cv.disc(lx + s * 0.74f, ly + s * 0.77f, s * 0.04f, ink);
        };
        m["egg"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.fill(x, y, x + s, y + s, [=](float px, float py) {
                // An ellipse made as for the fish, here with the half width as the shorter axis,
                // so the edge is sharpest at the sides.
                const float dx = (px - (x + s * 0.5f)) / (s * 0.28f), dy = (py - (y + s * 0.54f)) / (s * 0.36f);
                return (std::sqrt(dx * dx + dy * dy) - 1) * s * 0.28f;
            }, [=](float, float py) { return mix(shade(c, 1.35f), shade(c, 0.8f), clamp01((py - y) / s)); });
            cv.disc(x + s * 0.42f, y + s * 0.5f, s * 0.05f, shade(c, 0.6f));
            cv.disc(x + s * 0.58f, y + s * 0.66f, s * 0.05f, shade(c, 0.6f));
        };
        m["paw"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.disc(x + s * 0.5f, y + s * 0.62f, s * 0.18f, c);
            // Four toes in a shallow arch: the outer two sit at 0.4 of the height and the inner
            // two at 0.3.
            for (int i = 0; i < 4; ++i)
                cv.disc(x + s * (0.26f + i * 0.16f), y + s * (i == 0 || i == 3 ? 0.4f : 0.3f), s * 0.08f, c);
        };
        m["horse"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.poly({{x + s * 0.3f, y + s * 0.85f}, {x + s * 0.32f, y + s * 0.5f}, {x + s * 0.5f, y + s * 0.2f},
                     {x + s * 0.62f, y + s * 0.12f}, {x + s * 0.82f, y + s * 0.36f}, {x + s * 0.74f, y + s * 0.42f},
                     {x + s * 0.6f, y + s * 0.36f}, {x + s * 0.64f, y + s * 0.85f}}, c);
            cv.disc(x + s * 0.64f, y + s * 0.24f, s * 0.03f, rgb(20, 20, 20));
            cv.line(x + s * 0.5f, y + s * 0.2f, x + s * 0.36f, y + s * 0.5f, s * 0.05f, shade(c, 0.5f));
        };
        m["flame"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.poly({{x + s * 0.5f, y + s * 0.1f}, {x + s * 0.74f, y + s * 0.45f}, {x + s * 0.76f, y + s * 0.66f},
                     {x + s * 0.6f, y + s * 0.86f}, {x + s * 0.4f, y + s * 0.86f}, {x + s * 0.24f, y + s * 0.66f},
                     {x + s * 0.3f, y + s * 0.4f}, {x + s * 0.42f, y + s * 0.5f}}, c);
            cv.disc(x + s * 0.5f, y + s * 0.7f, s * 0.13f, rgb(0xFF, 0xF0, 0x90));
        };
        m["bolt"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.poly({{x + s * 0.56f, y + s * 0.08f}, {x + s * 0.26f, y + s * 0.54f}, {x + s * 0.48f, y + s * 0.54f},
                     {x + s * 0.4f, y + s * 0.92f}, {x + s * 0.74f, y + s * 0.42f}, {x + s * 0.52f, y + s * 0.42f}}, c);
        };
        m["frost"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            // Three lines through the centre, 60 degrees apart, give six arms.
            for (int i = 0; i < 3; ++i) {
                const float a = float(M_PI) * i / 3, dx = std::cos(a) * s * 0.36f, dy = std::sin(a) * s * 0.36f;
                cv.line(x + s * 0.5f - dx, y + s * 0.5f - dy, x + s * 0.5f + dx, y + s * 0.5f + dy, s * 0.07f, c);
            }
            cv.disc(x + s * 0.5f, y + s * 0.5f, s * 0.08f, shade(c, 1.3f));
        };
        m["heal"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.box(x + s * 0.4f, y + s * 0.16f, x + s * 0.6f, y + s * 0.84f, 3, c);
            cv.box(x + s * 0.16f, y + s * 0.4f, x + s * 0.84f, y + s * 0.6f, 3, c);
        };
        m["slash"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            for (int i = 0; i < 3; ++i)
                cv.line(x + s * (0.2f + i * 0.15f), y + s * 0.82f, x + s * (0.5f + i * 0.15f), y + s * 0.18f, s * 0.06f, c);
        };
        m["arrow"] = [wood](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.line(x + s * 0.18f, y + s * 0.82f, x + s * 0.74f, y + s * 0.26f, s * 0.05f, wood);
            cv.poly({{x + s * 0.86f, y + s * 0.14f}, {x + s * 0.62f, y + s * 0.24f}, {x + s * 0.76f, y + s * 0.38f}}, c);
            cv.line(x + s * 0.18f, y + s * 0.82f, x + s * 0.1f, y + s * 0.7f, s * 0.05f, c);
            cv.line(x + s * 0.18f, y + s * 0.82f, x + s * 0.3f, y + s * 0.9f, s * 0.05f, c);
        };
        m["mail"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.box(x + s * 0.12f, y + s * 0.26f, x + s * 0.88f, y + s * 0.76f, 3, rgb(0xF4, 0xEC, 0xDC));
            cv.line(x + s * 0.14f, y + s * 0.28f, x + s * 0.5f, y + s * 0.54f, s * 0.05f, c);
            cv.line(x + s * 0.86f, y + s * 0.28f, x + s * 0.5f, y + s * 0.54f, s * 0.05f, c);
        };
        m["person"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.disc(x + s * 0.5f, y + s * 0.32f, s * 0.16f, rgb(0xF0, 0xC8, 0xA0));
            // The shoulders are a large disc with its centre low in the square, cut flat at 0.86
            // of the height.
            cv.fill(x, y, x + s, y + s, [=](float px, float py) {
                return std::max(sdCircle(px, py, x + s * 0.5f, y + s * 0.9f, s * 0.34f), py - (y + s * 0.86f));
            }, c);
        };
        m["people"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            // The left figure is darker and drawn first, so the right one overlaps it and seems to
            // stand in front.
            for (int i = 0; i < 2; ++i) {
                const float cx = x + s * (0.36f + i * 0.28f), k = i ? 1.f : 0.8f;
                cv.disc(cx, y + s * 0.34f, s * 0.12f, rgb(0xF0, 0xC8, 0xA0));
                cv.fill(x, y, x + s, y + s, [=](float px, float py) {
                    return std::max(sdCircle(px, py, cx, y + s * 0.86f, s * 0.25f), py - (y + s * 0.84f));
                }, shade(c, k));
            }
        };
        m["flag"] = [wood](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.line(x + s * 0.28f, y + s * 0.12f, x + s * 0.28f, y + s * 0.9f, s * 0.06f, wood);
            cv.poly({{x + s * 0.3f, y + s * 0.14f}, {x + s * 0.84f, y + s * 0.28f}, {x + s * 0.3f, y + s * 0.48f}}, c);
        };
        m["trophy"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            // The lower half of a disc: the second distance is negative below the rim line at 0.2
            // of the height.
            cv.fill(x, y, x + s, y + s, [=](float px, float py) {
                return std::max(sdCircle(px, py, x + s * 0.5f, y + s * 0.2f, s * 0.3f), (y + s * 0.2f) - py);
            }, c);
            cv.line(x + s * 0.5f, y + s * 0.5f, x + s * 0.5f, y + s * 0.7f, s * 0.07f, shade(c, 0.8f));
            cv.box(x + s * 0.32f, y + s * 0.7f, x + s * 0.68f, y + s * 0.84f, 2, shade(c, 0.7f));
            cv.ring(x + s * 0.2f, y + s * 0.32f, s * 0.1f, s * 0.04f, c);
            cv.ring(x + s * 0.8f, y + s * 0.32f, s * 0.1f, s * 0.04f, c);
        };
        m["gift"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.box(x + s * 0.16f, y + s * 0.38f, x + s * 0.84f, y + s * 0.86f, 3, c);
            cv.box(x + s * 0.12f, y + s * 0.28f, x + s * 0.88f, y + s * 0.42f, 3, shade(c, 1.2f));
            cv.box(x + s * 0.44f, y + s * 0.28f, x + s * 0.56f, y + s * 0.86f, 1, rgb(0xF8, 0xE0, 0x60));
            cv.ring(x + s * 0.4f, y + s * 0.2f, s * 0.08f, s * 0.04f, rgb(0xF8, 0xE0, 0x60));
            cv.ring(x + s * 0.6f, y + s * 0.2f, s * 0.08f, s * 0.04f, rgb(0xF8, 0xE0, 0x60));
        };
        m["map"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.poly({{x + s * 0.1f, y + s * 0.22f}, {x + s * 0.36f, y + s * 0.14f}, {x + s * 0.64f, y + s * 0.22f},
                     {x + s * 0.9f, y + s * 0.14f}, {x + s * 0.9f, y + s * 0.8f}, {x + s * 0.64f, y + s * 0.88f},
                     {x + s * 0.36f, y + s * 0.8f}, {x + s * 0.1f, y + s * 0.88f}}, rgb(0xE8, 0xDC, 0xB0));
            cv.line(x + s * 0.36f, y + s * 0.14f, x + s * 0.36f, y + s * 0.8f, 1.2f, rgb(0x90, 0x80, 0x60));
            cv.line(x + s * 0.64f, y + s * 0.22f, x + s * 0.64f, y + s * 0.88f, 1.2f, rgb(0x90, 0x80, 0x60));
            cv.disc(x + s * 0.5f, y + s * 0.46f, s * 0.09f, c);
        };
        m["castle"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.box(x + s * 0.2f, y + s * 0.4f, x + s * 0.8f, y + s * 0.86f, 1, c);
            for (int i = 0; i < 3; ++i)
                cv.box(x + s * (0.2f + i * 0.24f), y + s * 0.26f, x + s * (0.32f + i * 0.24f), y + s * 0.42f, 1, c);
            cv.box(x + s * 0.42f, y + s * 0.6f, x + s * 0.58f, y + s * 0.86f, s * 0.08f, shade(c, 0.4f));
        };
        // Reuses the glyph of the same name, so a change to that glyph changes this icon too. The
        // "gear" icon does the same.
        m["star"] = [](Canvas& cv, float x, float y, float s, Rgba c) { glyph(cv, "star", x, y, s, c); };
        m["clock"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.disc(x + s * 0.5f, y + s * 0.5f, s * 0.36f, rgb(0xF4, 0xEC, 0xDC));
            cv.ring(x + s * 0.5f, y + s * 0.5f, s * 0.36f, s * 0.05f, c);
            cv.line(x + s * 0.5f, y + s * 0.5f, x + s * 0.5f, y + s * 0.28f, s * 0.05f, rgb(40, 40, 40));
            cv.line(x + s * 0.5f, y + s * 0.5f, x + s * 0.66f, y + s * 0.58f, s * 0.05f, rgb(40, 40, 40));
        };
        m["gear"] = [](Canvas& cv, float x, float y, float s, Rgba c) { glyph(cv, "gear", x, y, s, c); };
        m["battle"] = [steel](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.line(x + s * 0.2f, y + s * 0.2f, x + s * 0.8f, y + s * 0.8f, s * 0.08f, steel);
            cv.line(x + s * 0.8f, y + s * 0.2f, x + s * 0.2f, y + s * 0.8f, s * 0.08f, steel);
            cv.line(x + s * 0.22f, y + s * 0.64f, x + s * 0.36f, y + s * 0.78f, s * 0.08f, c);
            cv.line(x + s * 0.78f, y + s * 0.64f, x + s * 0.64f, y + s * 0.78f, s * 0.08f, c);
        };
        m["moon"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            // One disc minus another that is shifted up and to the right, which leaves a crescent
            // open on that side. The ground shows through the part taken away.
            cv.fill(x, y, x + s, y + s, [=](float px, float py) {
                return std::max(sdCircle(px, py, x + s * 0.5f, y + s * 0.5f, s * 0.34f),
                                -sdCircle(px, py, x + s * 0.64f, y + s * 0.4f, s * 0.28f));
            }, c);
        };
        m["sun"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            // Eight rays 45 degrees apart. They start at 0.26 of the side, outside the disc's
            // radius of 0.2, so a gap remains even with the round line ends.
            for (int i = 0; i < 8; ++i) {
                const float a = float(M_PI) * i / 4;
                cv.line(x + s * 0.5f + std::cos(a) * s * 0.26f, y + s * 0.5f + std::sin(a) * s * 0.26f,
                        x + s * 0.5f + std::cos(a) * s * 0.42f, y + s * 0.5f + std::sin(a) * s * 0.42f, s * 0.06f, c);
            }
            cv.disc(x + s * 0.5f, y + s * 0.5f, s * 0.2f, c);
        };
        m["skull"] = [dark](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.disc(x + s * 0.5f, y + s * 0.44f, s * 0.28f, c);
            cv.box(x + s * 0.36f, y + s * 0.6f, x + s * 0.64f, y + s * 0.82f, 3, c);
            cv.disc(x + s * 0.4f, y + s * 0.46f, s * 0.07f, dark);
            cv.disc(x + s * 0.6f, y + s * 0.46f, s * 0.07f, dark);
        };
        // Two discs for the lobes and a triangle for the point, in the same colour so that the
        // overlaps do not show.
        m["heart"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.disc(x + s * 0.36f, y + s * 0.4f, s * 0.17f, c);
            cv.disc(x + s * 0.64f, y + s * 0.4f, s * 0.17f, c);
            cv.poly({{x + s * 0.2f, y + s * 0.46f}, {x + s * 0.8f, y + s * 0.46f}, {x + s * 0.5f, y + s * 0.84f}}, c);
        };
        m["crown"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.poly({{x + s * 0.14f, y + s * 0.3f}, {x + s * 0.32f, y + s * 0.5f}, {x + s * 0.5f, y + s * 0.22f},
                     {x + s * 0.68f, y + s * 0.5f}, {x + s * 0.86f, y + s * 0.3f}, {x + s * 0.8f, y + s * 0.76f},
                     {x + s * 0.2f, y + s * 0.76f}}, c);
            cv.disc(x + s * 0.5f, y + s * 0.62f, s * 0.06f, rgb(0xE0, 0x40, 0x40));
        };
        m["key"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.ring(x + s * 0.32f, y + s * 0.36f, s * 0.14f, s * 0.07f, c);
            cv.line(x + s * 0.42f, y + s * 0.46f, x + s * 0.8f, y + s * 0.84f, s * 0.07f, c);
            cv.line(x + s * 0.66f, y + s * 0.7f, x + s * 0.76f, y + s * 0.6f, s * 0.06f, c);
        };
        m["hammer"] = [wood](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.line(x + s * 0.24f, y + s * 0.84f, x + s * 0.6f, y + s * 0.36f, s * 0.08f, wood);
            cv.poly({{x + s * 0.42f, y + s * 0.22f}, {x + s * 0.62f, y + s * 0.08f}, {x + s * 0.9f, y + s * 0.38f},
                     {x + s * 0.7f, y + s * 0.52f}}, c);
        };
        m["pickaxe"] = [wood](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.line(x + s * 0.22f, y + s * 0.86f, x + s * 0.62f, y + s * 0.3f, s * 0.07f, wood);
            // The head is the top of a ring centred on the lower part of the handle; what lies
            // below 0.42 of the height is cut away.
            cv.fill(x, y, x + s, y + s, [=](float px, float py) {
                const float d = std::fabs(sdCircle(px, py, x + s * 0.62f, y + s * 0.62f, s * 0.44f)) - s * 0.05f;
                return (py > y + s * 0.42f) ? std::max(d, 0.6f) : d;
            }, c);
        };
        m["seed"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            for (int i = 0; i < 3; ++i)
                cv.disc(x + s * (0.32f + i * 0.18f), y + s * (0.56f + (i % 2) * 0.1f), s * 0.1f, c);
            cv.box(x + s * 0.2f, y + s * 0.7f, x + s * 0.8f, y + s * 0.86f, 3, rgb(0x8A, 0x5A, 0x2E));
        };
        m["sprout"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.box(x + s * 0.2f, y + s * 0.74f, x + s * 0.8f, y + s * 0.88f, 3, rgb(0x8A, 0x5A, 0x2E));
            cv.line(x + s * 0.5f, y + s * 0.76f, x + s * 0.5f, y + s * 0.42f, s * 0.05f, shade(c, 0.7f));
            cv.poly({{x + s * 0.5f, y + s * 0.46f}, {x + s * 0.22f, y + s * 0.3f}, {x + s * 0.36f, y + s * 0.52f}}, c);
            cv.poly({{x + s * 0.5f, y + s * 0.46f}, {x + s * 0.78f, y + s * 0.3f}, {x + s * 0.64f, y + s * 0.52f}}, c);
        };
        m["crop"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            // The stalk comes first, then four pairs of grains, as d takes the values -1 and 1 to
            // put one on either side.
            cv.line(x + s * 0.5f, y + s * 0.88f, x + s * 0.5f, y + s * 0.3f, s * 0.05f, rgb(0x60, 0x90, 0x30));
            for (int i = 0; i < 4; ++i)
                for (int d = -1; d <= 1; d += 2)
                    cv.disc(x + s * (0.5f + d * 0.08f), y + s * (0.2f + i * 0.1f), s * 0.06f, c);
        };
        m["dice"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.box(x + s * 0.18f, y + s * 0.18f, x + s * 0.82f, y + s * 0.82f, s * 0.1f, rgb(0xF4, 0xF0, 0xE8));
            // The points hold fractions of the side instead of pixels, and together they form the
            // five of a die.
            for (const Pt& p : {Pt{0.34f, 0.34f}, Pt{0.66f, 0.66f}, Pt{0.5f, 0.5f}, Pt{0.66f, 0.34f}, Pt{0.34f, 0.66f}})
                cv.disc(x + s * p.x, y + s * p.y, s * 0.06f, c);
        };
        m["medal"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.poly({{x + s * 0.3f, y + s * 0.1f}, {x + s * 0.44f, y + s * 0.1f}, {x + s * 0.54f, y + s * 0.44f}, {x + s * 0.4f, y + s * 0.44f}},
                    rgb(0xC8, 0x40, 0x40));
            cv.poly({{x + s * 0.56f, y + s * 0.1f}, {x + s * 0.7f, y + s * 0.1f}, {x + s * 0.6f, y + s * 0.44f}, {x + s * 0.46f, y + s * 0.44f}},
                    rgb(0x40, 0x60, 0xC8));
            cv.disc(x + s * 0.5f, y + s * 0.64f, s * 0.22f, c);
            glyph(cv, "star", x + s * 0.32f, y + s * 0.46f, s * 0.36f, shade(c, 0.6f));
        };
        m["eye"] = [dark](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.fill(x, y, x + s, y + s, [=](float px, float py) {
                // The eye's outline is the area common to two large circles, one centred below and
                // one above. With centres at 0.9 and 0.1 and a radius of 0.55 it runs from 0.35 to
                // 0.65 of the height, so the iris with radius 0.14 just fits.
                const float a = sdCircle(px, py, x + s * 0.5f, y + s * 0.9f, s * 0.55f);
                const float b = sdCircle(px, py, x + s * 0.5f, y + s * 0.1f, s * 0.55f);
                return std::max(a, b);
            }, rgb(0xF4, 0xF0, 0xE8));
            cv.disc(x + s * 0.5f, y + s * 0.5f, s * 0.14f, c);
            cv.disc(x + s * 0.5f, y + s * 0.5f, s * 0.06f, dark);
        };
        m["chat"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.box(x + s * 0.12f, y + s * 0.2f, x + s * 0.88f, y + s * 0.66f, s * 0.12f, c);
            cv.poly({{x + s * 0.3f, y + s * 0.6f}, {x + s * 0.46f, y + s * 0.62f}, {x + s * 0.26f, y + s * 0.84f}}, c);
            for (int i = 0; i < 3; ++i) cv.disc(x + s * (0.32f + i * 0.18f), y + s * 0.43f, s * 0.05f, rgb(255, 255, 255));
        };
        m["wheel"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.disc(x + s * 0.5f, y + s * 0.5f, s * 0.4f, c);
            // Four full diameters 45 degrees apart divide the wheel into eight fields.
            for (int i = 0; i < 4; ++i) {
                const float a = float(M_PI) * i / 4;
                cv.line(x + s * 0.5f - std::cos(a) * s * 0.38f, y + s * 0.5f - std::sin(a) * s * 0.38f,
                        x + s * 0.5f + std::cos(a) * s * 0.38f, y + s * 0.5f + std::sin(a) * s * 0.38f, 1.5f, shade(c, 0.5f));
            }
            cv.disc(x + s * 0.5f, y + s * 0.5f, s * 0.08f, rgb(0xF8, 0xE0, 0x60));
        };
        m["fishing"] = [wood](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.line(x + s * 0.16f, y + s * 0.86f, x + s * 0.78f, y + s * 0.14f, s * 0.05f, wood);
            cv.line(x + s * 0.78f, y + s * 0.14f, x + s * 0.78f, y + s * 0.66f, 1.2f, rgb(0xE0, 0xE0, 0xE0));
            cv.disc(x + s * 0.78f, y + s * 0.7f, s * 0.06f, c);
        };
        m["radar"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.disc(x + s * 0.5f, y + s * 0.5f, s * 0.46f, alpha(shade(c, 0.3f), 0.9f));
            // Radii of 0.15, 0.3 and 0.45 of the side keep the outermost circle inside the dark
            // disc of 0.46.
            for (int i = 1; i <= 3; ++i) cv.ring(x + s * 0.5f, y + s * 0.5f, s * 0.15f * i, 1, alpha(c, 0.6f));
            cv.line(x + s * 0.5f, y + s * 0.06f, x + s * 0.5f, y + s * 0.94f, 1, alpha(c, 0.5f));
            cv.line(x + s * 0.06f, y + s * 0.5f, x + s * 0.94f, y + s * 0.5f, 1, alpha(c, 0.5f));
        };
        // Nothing on the plate: a window writes its own figure there (a count of days).
        m["blank"] = [](Canvas&, float, float, float, Rgba) {};
        m["portrait"] = [](Canvas& cv, float x, float y, float s, Rgba c) {
            cv.disc(x + s * 0.5f, y + s * 0.5f, s * 0.46f, shade(c, 0.55f));
            cv.disc(x + s * 0.5f, y + s * 0.4f, s * 0.17f, rgb(0xF0, 0xC8, 0xA0));
            cv.box(x + s * 0.33f, y + s * 0.22f, x + s * 0.67f, y + s * 0.3f, 2, rgb(0x40, 0x2C, 0x1C));
            // The shoulders are limited to the area inside a circle of 0.45, slightly smaller than
            // the round ground, so they do not stick out below it.
            cv.fill(x, y, x + s, y + s, [=](float px, float py) {
                return std::max(sdCircle(px, py, x + s * 0.5f, y + s * 0.9f, s * 0.3f), sdCircle(px, py, x + s * 0.5f, y + s * 0.5f, s * 0.45f));
            }, c);
        };
        return m;
    }();
    return table;
}

// Everything after the fixed arguments, joined: texts may hold spaces.
std::string rest(const Args& a, size_t from) {
    // A start past the last argument gives an empty string, which is how a missing title or
    // caption is recognised. The arguments are joined by one space each, whatever separated them
    // on the command line.
    std::string s;
    for (size_t i = from; i < a.size(); ++i) s += (i > from ? " " : "") + a[i];
    return s;
}

// Prints the message and returns 2, so a command can report wrong arguments in one return
// statement.
int usage(const char* why) {
    std::fprintf(stderr, "assetgen: %s\n", why);
    return 2;
}

// Reads W and H from the second and third arguments; the first is the output path. Both must be
// above zero, as Canvas requires. Callers test this first, before they read further arguments or
// use w and h.
bool size(const Args& a, int& w, int& h) { return a.size() >= 3 && parseInt(a[1], w) && parseInt(a[2], h) && w > 0 && h > 0; }

int cmdPanel(const Args& a) {
    int w, h;
    Rgba c;
    // The order of the tests matters: the count is checked before a[3] is read, and c is set when
    // the last test passes. The other commands follow the same pattern.
    if (!size(a, w, h) || a.size() < 4 || !parseColor(a[3], c)) return usage("panel OUT W H FILL [TITLE...]");
    Canvas cv(w, h);
    const std::string title = rest(a, 4);
    panel(cv, c, title);
    // The last argument of save is the description kept in the file, here "panel" or "panel:" and
    // the title.
    return save(cv, a[0], "panel" + (title.empty() ? "" : ":" + title)) ? 0 : 1;
}

// Serves three commands through its flags: a plate without text, a labelled button and a tab. The
// text, if wanted, begins at the fifth argument and must be present.
int cmdPlate(const Args& a, bool withText, bool isTab) {
    int w, h;
    Rgba c;
    if (!size(a, w, h) || a.size() < (withText ? 5u : 4u) || !parseColor(a[3], c))
        return usage(withText ? "label|tab OUT W H COLOR TEXT..." : "plate OUT W H COLOR");
    Canvas cv(w, h);
    if (isTab) {
        // A tab's boxes run 10 pixels past the bottom of the canvas, so the lower rounded corners
        // are cut off and the tab ends in a straight edge.
        cv.box(0, 0, float(w), float(h) + 10, std::min(9.f, h / 3.f), shade(c, 0.35f));
        cv.box(1.5f, 1.5f, w - 1.5f, float(h) + 10, std::min(8.f, h / 3.f),
               [=](float, float y) { return mix(shade(c, 1.35f), shade(c, 0.8f), clamp01(y / h)); });
        cv.line(6, 3, w - 6.f, 3, 1.5f, alpha(kGold, 0.8f));
    } else {
        plate(cv, 0, 0, float(w), float(h), c);
    }
    const std::string t = withText ? rest(a, 4) : "";
    // The size limit follows the height: 40 pixels allow a text of 40 * 11 / 20 = 22, and tall
    // buttons stop at 26. The text may still shrink to fit the width.
    if (withText) text(cv, t, 4, 2, w - 4, h - 2, std::min(26, h * 11 / 20), kWhite, kInk);
    return save(cv, a[0], withText ? "label:" + t : "plate") ? 0 : 1;
}

// A wheel's pointer over the whole picture, turning about its middle: a tapered blade up to
// the tip, a short tail below and a hub at the centre, outlined so it reads on any prize.
void needle(Canvas& cv, Rgba c) {
    // The hub is at the exact middle because the picture is turned about that point. For 40 x 200
    // the blade's half width is 8.8, the hub's radius 12 and the outline 1.6. The hub is limited
    // by both sides, so a wide or a flat picture does not let it swallow the blade.
    const float w = float(cv.width()), h = float(cv.height()), cx = w / 2, cy = h / 2;
    const float half = w * 0.22f, hub = std::min(w * 0.3f, h * 0.15f), edge = std::max(1.5f, w * 0.04f);
    const Rgba dark = alpha(shade(c, 0.3f), 1);
    // The dark shape is blade and tail in one piece, wider than the coloured parts by the outline.
    // The tail stops short of the bottom by an eighth or so of the height, which tells it from the
    // tip.
    cv.poly({{cx, 1}, {cx + half + edge, cy}, {cx, h - 1 - h * 0.12f}, {cx - half - edge, cy}}, dark);
    cv.poly({{cx, 1 + edge * 2}, {cx + half, cy}, {cx - half, cy}}, c);
    cv.poly({{cx, h - 1 - h * 0.12f - edge * 2}, {cx + half * 0.75f, cy}, {cx - half * 0.75f, cy}}, shade(c, 0.6f));
    cv.line(cx, 1 + edge * 3, cx, cy - hub, std::max(1.f, w * 0.025f), rgb(255, 255, 255, 120));
    cv.disc(cx, cy, hub, dark);
    // The hub's cap stays gold whatever colour the blade has.
    cv.disc(cx, cy, hub - edge, alpha(kGold, 1));
    cv.disc(cx - hub * 0.25f, cy - hub * 0.25f, hub * 0.3f, rgb(255, 255, 255, 150));
}

// A selection frame laid around what it marks: a lit border in the picture's outer band, dark
// rimmed so it reads on any ground, and nothing inside, so the marked icon or figure shows.
void mark(Canvas& cv, Rgba c) {
    const float w = float(cv.width()), h = float(cv.height()), m = std::min(w, h);
    const float inset = m * 0.07f, width = std::max(3.f, m * 0.045f), r = m * 0.12f;
    cv.frame(inset, inset, w - inset, h - inset, r, width + 2.5f, alpha(shade(c, 0.3f), 0.75f));
    cv.frame(inset, inset, w - inset, h - inset, r, width, c);
    cv.frame(inset, inset, w - inset, h - inset, r, std::max(1.f, width * 0.3f), rgb(255, 255, 255, 110));
}

// A stage's pedestal seen from the front: a stone drum under a lit elliptic top, so it reads as
// ground to stand on and not as a button.
void pedestal(Canvas& cv, Rgba c) {
    // The drum's top and bottom are ellipses of the same size. Their centres are one half height
    // plus 2 pixels from the canvas edges, so neither is cut off.
    const float w = float(cv.width()), h = float(cv.height()), rx = w / 2 - 2, ry = h * 0.28f;
    const float top = ry + 2, bottom = h - ry - 2;
    auto ellipse = [](float cx, float cy, float ax, float ay) {
        // Scaled to the shorter half axis, as for the fish icon, since an exact distance to an
        // ellipse has no short formula.
        return [=](float x, float y) { return (std::hypot((x - cx) / ax, (y - cy) / ay) - 1) * std::min(ax, ay); };
    };
    // The bottom ellipse is drawn first, the side over its upper half, and the top over the side's
    // upper edge; the smaller, lighter ellipse then marks the surface to stand on.
    cv.fill(0, bottom - ry, w, h, ellipse(w / 2, bottom, rx, ry), alpha(shade(c, 0.4f), 1));
    // Lightest in the middle and darker toward both sides, which makes the flat box look like a
    // round drum.
    cv.box(2, top, w - 2, bottom, 0, [=](float x, float) { return mix(shade(c, 0.55f), shade(c, 0.9f), clamp01(1 - std::fabs(x - w / 2) / (w / 2))); });
    cv.fill(0, 0, w, top + ry, ellipse(w / 2, top, rx, ry), shade(c, 1.25f));
    cv.fill(0, 0, w, top + ry, ellipse(w / 2, top, rx * 0.8f, ry * 0.7f), shade(c, 1.45f));
}

// A thing struck apart, seen the moment after: a flash at the middle and angular shards flying
// out from it, each lit on one face and dark rimmed so the burst reads on any ground.
void shards(Canvas& cv, Rgba c) {
    const float w = float(cv.width()), h = float(cv.height()), cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
    const float kPi = 3.14159265f;
    // The flash goes from near white to the caller's colour while its opacity falls from 0.75 to
    // 0, so it has no visible edge.
    cv.disc(cx, cy, r * 0.42f, [=](float x, float y) {
        return alpha(mix(rgb(255, 255, 240), c, clamp01(std::hypot(x - cx, y - cy) / (r * 0.42f))),
                     0.75f * (1 - clamp01(std::hypot(x - cx, y - cy) / (r * 0.42f))));
    });
    uint32_t seed = 0x51u;
    // The upper 24 bits of the state become a number from 0 up to but not including 1. The values
    // depend on the order of the calls: an added or moved call changes the shards and sparks that
    // come after it.
    auto rnd = [&seed]() {  // fixed sequence, so the picture is the same on every build
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    const int kShards = 11;
    const float edge = std::max(1.2f, r * 0.03f);
    for (int i = 0; i < kShards; ++i) {
        // The circle is divided into eleven sectors and a shard is turned by up to 0.6 of its
        // sector, so the shards look irregular but keep their order round the centre. The pair ux,
        // uy points outward.
        const float a = (i + rnd() * 0.6f) * 2 * kPi / kShards, ux = std::cos(a), uy = std::sin(a);
        // The outward direction turned by a quarter, used to measure across the shard.
        const float vx = -uy, vy = ux;
        // The inner end lies between 0.22 and 0.52 of the radius and the outer end up to 0.4
        // further, so at most 0.92, which is within the picture.
        const float d0 = r * (0.22f + rnd() * 0.3f), d1 = d0 + r * (0.16f + rnd() * 0.24f);
        const float half = r * (0.09f + rnd() * 0.1f), skew = (rnd() - 0.5f) * r * 0.2f;
        const float back = rnd() * 0.6f, tip = 0.4f + rnd() * 0.5f;
        // Five corners in order round the shard: one inner side, the two outer corners, the other
        // inner side and a blunt point toward the centre. The outer corners share the skew, which
        // tilts the shard to one side.
        const std::vector<Pt> outer = {{cx + ux * d0 + vx * half, cy + uy * d0 + vy * half},
                                       {cx + ux * (d1 - half * back) + vx * (skew + half * tip), cy + uy * (d1 - half * back) + vy * (skew + half * tip)},
                                       {cx + ux * d1 + vx * (skew - half * 0.3f), cy + uy * d1 + vy * (skew - half * 0.3f)},
                                       {cx + ux * d0 - vx * half * 0.8f, cy + uy * d0 - vy * half * 0.8f},
                                       {cx + ux * (d0 - half * 0.6f), cy + uy * (d0 - half * 0.6f)}};
        cv.poly(outer, alpha(shade(c, 0.3f), 1));
        // The mean of the corners, toward which the outline is drawn in to get the lit inner
        // shape.
        float mx = 0, my = 0;
        for (const Pt& o : outer) mx += o.x / outer.size(), my += o.y / outer.size();
        std::vector<Pt> inner;
        for (const Pt& q : outer) {
            // The lower limit keeps the division below defined if a corner falls on the mean
            // point.
            const float dx = q.x - mx, dy = q.y - my, len = std::max(1e-3f, std::hypot(dx, dy));
            inner.push_back({q.x - dx / len * edge, q.y - dy / len * edge});
        }
        const float lit = 0.8f + rnd() * 0.5f;
        cv.poly(inner, [=](float x, float y) {
            // The position measured across the shard, compared with a line shifted by part of the
            // skew. One side of that line gets 1.2 and the other 0.8 of the shard's brightness,
            // which reads as two faces with a ridge between.
            const float side = (x - cx) * vx + (y - cy) * vy;  // one face toward the light
            return alpha(shade(c, side > skew * 0.3f ? lit * 1.2f : lit * 0.8f), 1);
        });
    }
    for (int i = 0; i < 7; ++i) {  // sparks between the shards
        const float a = (i + 0.5f) * 2 * kPi / 7 + rnd() * 0.3f, d = r * (0.55f + rnd() * 0.35f);
        cv.disc(cx + std::cos(a) * d, cy + std::sin(a) * d, std::max(1.f, r * 0.035f), rgb(255, 250, 220, 220));
    }
}

int cmdGlyph(const Args& a) {
    int w, h;
    Rgba c;
    if (!size(a, w, h) || a.size() < 5 || !parseColor(a[3], c)) return usage("glyph OUT W H COLOR NAME [bare]");
    const bool bare = a.size() > 5 && a[5] == "bare";
    Canvas cv(w, h);
    // Without "bare" the glyph stands on a button plate in the given colour and is drawn in white;
    // with it the glyph takes the colour itself and the ground stays transparent.
    if (!bare) plate(cv, 0, 0, float(w), float(h), c);
    // These four pictures use the full width and height, so they are handled before the others,
    // which go into a centred square.
    if (a[4] == "needle") {
        needle(cv, c);
        return save(cv, a[0], "glyph:needle") ? 0 : 1;
    }
    if (a[4] == "pedestal") {
        pedestal(cv, c);
        return save(cv, a[0], "glyph:pedestal") ? 0 : 1;
    }
    if (a[4] == "shards") {
        shards(cv, c);
        return save(cv, a[0], "glyph:shards") ? 0 : 1;
    }
    if (a[4] == "mark") {
        mark(cv, c);
        return save(cv, a[0], "glyph:mark") ? 0 : 1;
    }
    const float s = float(std::min(w, h));
    // An unknown name ends here without a file, and the message lists the names. The temporary
    // string lives until usage has returned, so its pointer can be passed on.
    if (!glyph(cv, a[4], (w - s) / 2, (h - s) / 2, s, bare ? c : kWhite)) return usage(("glyphs: " + glyphNames()).c_str());
    return save(cv, a[0], "glyph:" + a[4]) ? 0 : 1;
}

int cmdIcon(const Args& a) {
    int w, h;
    Rgba c;
    // Here the kind comes before the colour, so the colour is the fifth argument and not the
    // fourth as in the other commands with a plain colour.
    if (!size(a, w, h) || a.size() < 5 || !parseColor(a[4], c)) return usage("icon OUT W H KIND COLOR [TEXT...]");
    // KIND:right keeps the icon at the picture's right edge, leaving its left free for marks
    // that the code lays over it (a number, say).
    std::string kind = a[3];
    // The length must exceed 6, so ":right" alone is not taken as an empty kind with a suffix.
    const bool right = kind.size() > 6 && kind.compare(kind.size() - 6, 6, ":right") == 0;
    if (right) kind.resize(kind.size() - 6);
    const auto it = icons().find(kind);
    if (it == icons().end()) return usage(("icon kinds: " + iconKinds()).c_str());
    Canvas cv(w, h);
    const std::string t = rest(a, 5);
    // Without a caption the icon fills the largest square that fits, centred or at the right edge.
    // With one it becomes a round button, and the suffix has no effect on the layout.
    if (t.empty()) {
        const float s = float(std::min(w, h));
        it->second(cv, right ? w - s : (w - s) / 2, (h - s) / 2, s, c);
    } else {
        // A button of the HUD: a round plate, the icon on it and its name below.
        const float strip = std::max(14.f, h * 0.3f);
        // The plate may run behind the caption strip a little. For 80 x 100 the strip is 30 high
        // and the side is min(80, 100 - 18) = 80, so the plate ends at 80 while the strip starts
        // at 70.
        const float s = std::min(float(w), h - strip * 0.6f);
        const float ox = (w - s) / 2, oy = 0;
        cv.disc(w / 2.f, oy + s / 2, s * 0.48f, rgb(0x14, 0x18, 0x24, 235));
        cv.disc(w / 2.f, oy + s / 2, s * 0.44f, [=](float, float y) {
            return mix(rgb(0x46, 0x52, 0x6C, 240), rgb(0x22, 0x28, 0x38, 240), clamp01((y - oy) / s));
        });
        cv.ring(w / 2.f, oy + s / 2, s * 0.45f, 1.5f, alpha(kGold, 0.9f));
        // The icon takes 0.64 of the plate and sits higher than the middle, with 0.12 above it and
        // 0.24 below, to stay clear of the strip drawn next.
        it->second(cv, ox + s * 0.18f, oy + s * 0.12f, s * 0.64f, c);
        cv.box(2, h - strip, w - 2.f, float(h), 4, rgb(0x10, 0x10, 0x18, 200));
        text(cv, t, 2, int(h - strip), w - 2, h, int(strip * 0.85f), kWhite, kInk);
    }
    // The stored description uses the argument as given, with its suffix.
    return save(cv, a[0], "icon:" + a[3] + (t.empty() ? "" : ":" + t)) ? 0 : 1;
}

int cmdSlot(const Args& a) {
    int w, h;
    Rgba c;
    if (!size(a, w, h) || a.size() < 4 || !parseColor(a[3], c)) return usage("slot OUT W H COLOR");
    Canvas cv(w, h);
    // The radius is limited by an eighth of the shorter side, so a small slot does not turn into a
    // disc.
    const float r = std::min(6.f, std::min(w, h) / 8.f);
    cv.box(0, 0, float(w), float(h), r, shade(c, 0.4f));
    // Darker at the top than at the bottom, the reverse of the buttons, which makes the slot look
    // sunk in.
    cv.box(2, 2, w - 2.f, h - 2.f, std::max(1.f, r - 2),
           [=](float, float y) { return mix(shade(c, 0.7f), shade(c, 1.1f), clamp01(y / h)); });
    cv.frame(3.5f, 3.5f, w - 3.5f, h - 3.5f, std::max(1.f, r - 3), 1, rgb(0, 0, 0, 90));
    return save(cv, a[0], "slot") ? 0 : 1;
}

// A list row: a faint plate with a thin rim that its window fills with a record.
int cmdRow(const Args& a) {
    int w, h;
    Rgba c;
    if (!size(a, w, h) || a.size() < 4 || !parseColor(a[3], c)) return usage("row OUT W H COLOR");
    Canvas cv(w, h);
    const float r = std::min(6.f, h / 4.f);
    // Both boxes keep the opacity of the given colour, so an eight-digit colour makes a faint row
    // that lets the window show through.
    cv.box(0, 0, float(w), float(h), r, alpha(shade(c, 0.5f), c.a));
    cv.box(1.5f, 1.5f, w - 1.5f, h - 1.5f, std::max(1.f, r - 1.5f),
           [=](float, float y) { return mix(shade(c, 1.15f), shade(c, 0.9f), clamp01(y / h)); });
    cv.line(8, h - 2.5f, w - 8.f, h - 2.5f, 1, alpha(kGold, 0.35f));
    return save(cv, a[0], "slot:row") ? 0 : 1;
}

// A place's medal: two ribbons over a rimmed disc with the place written on it. A shine
// phase from 0 to 1 sweeps a band of light across the disc (below 0: none).
void medal(Canvas& cv, float x0, float y0, float w, float h, Rgba c, const std::string& place, float shine) {
    // The disc sits at the bottom, its size limited by both sides so that the ribbons have room
    // above. For a square of 100 the radius is 36 and the centre lies at 100 - 36 - 4 = 60.
    const float r = std::min(w * 0.42f, h * 0.36f), cx = x0 + w / 2, cy = y0 + h - r - std::max(1.f, h * 0.04f);
    const float top = y0 + std::max(1.f, h * 0.03f), half = r * 0.34f;
    // The two ribbons mirror each other and cross slightly in the middle. Their lower ends stop
    // 0.6 of the radius above the centre, inside the disc, which is drawn afterwards and hides
    // them.
    cv.poly({{cx - half * 2.2f, top}, {cx - half * 0.6f, top}, {cx + half * 0.3f, cy - r * 0.6f}, {cx - half * 1.3f, cy - r * 0.6f}},
            rgb(0xC8, 0x40, 0x40));
    cv.poly({{cx + half * 0.6f, top}, {cx + half * 2.2f, top}, {cx + half * 1.3f, cy - r * 0.6f}, {cx - half * 0.3f, cy - r * 0.6f}},
            rgb(0x40, 0x60, 0xC8));
    cv.disc(cx, cy, r, shade(c, 0.45f));
    cv.disc(cx, cy, r - std::max(1.5f, r * 0.1f), [=](float x, float y) {
        return mix(shade(c, 1.3f), shade(c, 0.8f), clamp01((std::hypot(x - cx + r * 0.3f, y - cy + r * 0.3f)) / (r * 1.6f)));
    });
    cv.ring(cx, cy, r * 0.74f, std::max(1.f, r * 0.05f), alpha(shade(c, 0.6f), 0.8f));
    if (shine >= 0) {
        // The band's middle moves from -1.4 to 1.4 times the radius. The lit area ends at 0.9 and
        // the band is 0.16 wide to either side, so at phases 0 and 1 it is off the disc and the
        // sheet can repeat without a jump.
        const float band = -r * 1.4f + shine * r * 2.8f;  // along the diagonal, across the disc
        cv.fill(cx - r, cy - r, cx + r, cy + r, [=](float x, float y) {
            // The factor 0.7071 turns the sum of x and y into a distance along the diagonal, so
            // the band keeps its width in pixels.
            const float along = ((x - cx) + (y - cy)) * 0.7071f;
            return std::max(sdCircle(x, y, cx, cy, r * 0.9f), std::fabs(along - band) - r * 0.16f);
        }, rgb(255, 255, 240, 150));
    }
    const int box = int(r * 1.3f);
    text(cv, place, int(cx) - box / 2, int(cy) - box / 2, int(cx) + box / 2, int(cy) + box / 2, int(r * 1.15f), kWhite,
         shade(c, 0.3f));
}

// One medal, or FRAMES of it side by side with a light sweeping across (an effect's sheet).
int cmdMedal(const Args& a) {
    // FRAMES may be left out and then stays 1. The value is tested when it is given, and W is the
    // width of one medal, not of the sheet.
    int w, h, frames = 1;
    Rgba c;
    if (!size(a, w, h) || a.size() < 5 || !parseColor(a[3], c) || a[4].empty() ||
        (a.size() > 5 && (!parseInt(a[5], frames) || frames < 1)))
        return usage("medal OUT W H COLOR PLACE [FRAMES]");
    Canvas cv(w * frames, h);
    // With five frames the phases are 0, 0.25, 0.5, 0.75 and 1. A single frame gets -1 for no
    // light, which also avoids a division by zero.
    for (int f = 0; f < frames; ++f)
        medal(cv, float(f * w), 0, float(w), float(h), c, a[4], frames > 1 ? float(f) / float(frames - 1) : -1.f);
    return save(cv, a[0], "icon:medal:" + a[4]) ? 0 : 1;
}

// A row of a prize list: a row plate, a place's medal at its left end (MEDAL 1 to 3, or "-"
// for none), the place's text beside it and what the place earns at the right.
int cmdPrize(const Args& a) {
    int w, h;
    Rgba c;
    const std::string all = rest(a, 5);
    // The first bar separates the place from what it earns, so the second part may contain more
    // bars. Without a bar the command is refused.
    const size_t bar = all.find('|');
    if (!size(a, w, h) || a.size() < 6 || !parseColor(a[3], c) || bar == std::string::npos)
        return usage("prize OUT W H COLOR MEDAL PLACE|EARNS");
    static const Rgba kMedals[] = {rgb(0xF0, 0xC0, 0x40), rgb(0xC8, 0xC8, 0xD8), rgb(0xC8, 0x80, 0x40)};
    // Zero stands for no medal. The range test also protects the index into the three medal
    // colours, which is one less than the place.
    int place = 0;
    if (a[4] != "-" && (!parseInt(a[4], place) || place < 1 || place > 3)) return usage("MEDAL is 1 to 3 or -");
    Canvas cv(w, h);
    const float r = std::min(6.f, h / 4.f);
    cv.box(0, 0, float(w), float(h), r, alpha(shade(c, 0.5f), c.a));
    cv.box(1.5f, 1.5f, w - 1.5f, h - 1.5f, std::max(1.f, r - 1.5f),
           [=](float, float y) { return mix(shade(c, 1.15f), shade(c, 0.9f), clamp01(y / h)); });
    const int m = h - 8;  // the medal's square
    if (place) medal(cv, 10, 4, float(m), float(m), kMedals[place - 1], std::to_string(place), -1);
    // Two fifths of the width go to medal and place: a row 500 wide splits at 200. The place's
    // text starts at 16 + m even without a medal, so that the texts of all rows line up.
    const int split = w * 2 / 5;
    text(cv, all.substr(0, bar), 16 + m, 4, split, h - 4, std::min(30, h * 2 / 5), rgb(0xF8, 0xE0, 0x9C), kInk);
    cv.line(float(split), 10, float(split), h - 10.f, 1, alpha(kGold, 0.5f));
    text(cv, all.substr(bar + 1), split + 8, 4, w - 12, h - 4, std::min(28, h * 2 / 5), kWhite, kInk);
    return save(cv, a[0], "label:" + all) ? 0 : 1;
}

// The mark of a chosen row: a bright rim round the row, clear inside, so that the row's own
// picture and texts keep their look under it.
// A tile of the crafting board: a gap round it so that neighbours of one kind stay apart, a
// dark rim, a flat face of its colour and its kind's icon on a dark disc in the middle.
int cmdTile(const Args& a) {
    int w, h;
    Rgba c;
    if (!size(a, w, h) || a.size() < 5 || !parseColor(a[3], c)) return usage("tile OUT W H COLOR KIND");
    const auto it = icons().find(a[4]);
    if (it == icons().end()) return usage(("icon kinds: " + iconKinds()).c_str());
    Canvas cv(w, h);
    const float gap = 3, r = std::min(10.f, std::min(w, h) / 6.f);
    cv.box(gap, gap, w - gap, h - gap, r, alpha(c, 1));
    cv.frame(gap + 1, gap + 1, w - gap - 1, h - gap - 1, r, 2, shade(c, 0.45f));
    // The disc's diameter is 0.68 of the shorter side. The icon fills 0.92 of that with 0.04 on
    // each side, and its colour is mixed almost halfway to white to stand out from the dark disc.
    const float s = std::min(w, h) * 0.68f;
    cv.disc(w / 2.f, h / 2.f, s / 2, rgb(0x14, 0x14, 0x1C, 200));
    it->second(cv, (w - s) / 2 + s * 0.04f, (h - s) / 2 + s * 0.04f, s * 0.92f, mix(c, kWhite, 0.45f));
    return save(cv, a[0], "icon:tile:" + a[4]) ? 0 : 1;
}

// Marks a chosen row with a frame alone, so the picture stays transparent inside. The frame is 3
// wide and centred 2.5 pixels in, which leaves its outer edge 1 pixel from the border for the soft
// edge.
int cmdSelect(const Args& a) {
    int w, h;
    Rgba c;
    if (!size(a, w, h) || a.size() < 4 || !parseColor(a[3], c)) return usage("select OUT W H COLOR");
    Canvas cv(w, h);
    const float r = std::min(6.f, h / 4.f);
    cv.frame(2.5f, 2.5f, w - 2.5f, h - 2.5f, r, 3, c);
    return save(cv, a[0], "slot:select") ? 0 : 1;
}

// A slider's track: a groove along the middle with marks, as wide as the slider.
int cmdTrack(const Args& a) {
    int w, h;
    Rgba c;
    if (!size(a, w, h) || a.size() < 4 || !parseColor(a[3], c)) return usage("track OUT W H COLOR");
    Canvas cv(w, h);
    // The groove takes a third of the height but at least 6 pixels, and is centred; the space
    // above it holds the marks.
    const float g = std::max(6.f, h / 3.f), y0 = (h - g) / 2;
    cv.box(2, y0, w - 2.f, y0 + g, g / 2, shade(c, 0.35f));
    cv.box(3, y0 + 1, w - 3.f, y0 + g - 1, g / 2 - 1, [=](float x, float) { return mix(shade(c, 0.8f), shade(c, 1.3f), clamp01(x / w)); });
    // Eleven marks, so both ends have one. They run from 4 to w - 4, a tenth of that span apart,
    // and end just above the groove.
    for (int i = 0; i <= 10; ++i) {
        const float x = 4 + (w - 8.f) * i / 10;
        cv.line(x, y0 - 3, x, y0 - 1, 1, alpha(kWhite, 0.5f));
    }
    return save(cv, a[0], "glyph:track") ? 0 : 1;
}

int cmdBar(const Args& a) {
    int w, h;
    Rgba c;
    if (!size(a, w, h) || a.size() < 4 || !parseColor(a[3], c)) return usage("bar OUT W H COLOR");
    Canvas cv(w, h);
    // Half the height gives fully round ends on a thin bar; above a height of 16 the radius stays
    // at 8.
    const float r = std::min(h / 2.f, 8.f);
    cv.box(0, 0, float(w), float(h), r, shade(c, 0.4f));
    cv.box(1, 1, w - 1.f, h - 1.f, std::max(1.f, r - 1),
           [=](float, float y) { return mix(shade(c, 1.35f), shade(c, 0.8f), clamp01(y / h)); });
    return save(cv, a[0], "bar") ? 0 : 1;
}

// The plate under a paged grid of item cells: COLS x ROWS recessed cells.
int cmdGrid(const Args& a) {
    int w, h, cols, rows;
    Rgba c;
    if (!size(a, w, h) || a.size() < 6 || !parseInt(a[3], cols) || !parseInt(a[4], rows) || cols <= 0 || rows <= 0 ||
        !parseColor(a[5], c))
        return usage("grid OUT W H COLS ROWS COLOR");
    Canvas cv(w, h);
    cv.box(0, 0, float(w), float(h), 6, alpha(shade(c, 0.6f), c.a));
    // Kept as fractions, so a width that does not divide evenly spreads the remainder over the
    // cells and the last one still ends at the edge.
    const float cw = float(w) / cols, ch = float(h) / rows;
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < cols; ++k) {
            // A cell is 4 pixels inside its share on each side. For 400 pixels and 5 columns a
            // share is 80, so the first cell runs from 4 to 76 and the next starts at 84.
            const float x0 = k * cw + 4, y0 = r * ch + 4, x1 = (k + 1) * cw - 4, y1 = (r + 1) * ch - 4;
            cv.box(x0, y0, x1, y1, 5, [=](float, float y) { return mix(shade(c, 0.8f), shade(c, 1.2f), clamp01((y - y0) / ch)); });
            cv.frame(x0, y0, x1, y1, 5, 1, rgb(0, 0, 0, 80));
        }
    return save(cv, a[0], "panel:grid") ? 0 : 1;
}

// A month of the sign-in calendar: the month's name and the weekdays over a grid of cells
// (the first at X0, Y0, one every DX, DY, each CW x CH), the days numbered from the cell of
// the 1st, weeks starting on Monday.
int cmdCalendar(const Args& a) {
    int w, h, year, month, x0, y0, dx, dy, cw, ch;
    Rgba c;
    if (!size(a, w, h) || a.size() < 12 || !parseInt(a[3], year) || !parseInt(a[4], month) || month < 1 || month > 12 ||
        !parseInt(a[5], x0) || !parseInt(a[6], y0) || !parseInt(a[7], dx) || !parseInt(a[8], dy) || !parseInt(a[9], cw) ||
        !parseInt(a[10], ch) || !parseColor(a[11], c))
        return usage("calendar OUT W H YEAR MONTH X0 Y0 DX DY CW CH COLOR");
    Canvas cv(w, h);
    cv.box(0, 0, float(w), float(h), 8, alpha(shade(c, 0.5f), c.a));
    cv.box(2, 2, w - 2.f, h - 2.f, 7, [=](float, float y) { return mix(shade(c, 1.15f), shade(c, 0.85f), clamp01(y / h)); });
    // Zeller's weekday of the 1st (0 Monday), the month's length.
    const int m = month < 3 ? month + 12 : month, yy = month < 3 ? year - 1 : year;
    // January and February count as months 13 and 14 of the year before, as the formula needs. For
    // month 3 of 2024: 1 + 10 + 2024 + 506 - 20 + 5 = 2526, and 2526 % 7 = 6, a Friday when 0 is
    // Saturday.
    const int sat0 = (1 + 13 * (m + 1) / 5 + yy + yy / 4 - yy / 100 + yy / 400) % 7;  // 0 Saturday
    // Moves the count so that 0 is Monday: the 6 of a Friday becomes 11 % 7 = 4, the fifth column.
    const int first = (sat0 + 5) % 7;
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The Gregorian rule: 2000 is a leap year and 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int days = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    char title[32];
    // The characters are given as UTF-8 bytes, so the text does not depend on the encoding the
    // source is read in. The buffer has room for the longest year and a two-digit month.
    std::snprintf(title, sizeof title, "%d\xE5\xB9\xB4%d\xE6\x9C\x88", year, month);  // 年 月
    text(cv, title, 8, 0, w / 2, std::max(18, y0 / 2), 18, rgb(0xF8, 0xE0, 0x9C), kInk);
    static const char* const kWeek[7] = {"\xE4\xB8\x80", "\xE4\xBA\x8C", "\xE4\xB8\x89", "\xE5\x9B\x9B",
                                         "\xE4\xBA\x94", "\xE5\x85\xAD", "\xE6\x97\xA5"};  // 一 二 三 四 五 六 日
    // The weekday names take the lower half of the space above the grid, in line with their
    // columns; the last two, the weekend, are reddish.
    for (int k = 0; k < 7; ++k)
        text(cv, kWeek[k], x0 + k * dx, y0 / 2, x0 + k * dx + cw, y0, 16, k >= 5 ? rgb(0xF0, 0x90, 0x80) : kWhite, kInk);
    // Six weeks of seven cells cover the longest case: 31 days that start on a Sunday need 6 + 31
    // = 37 cells.
    for (int cell = 0; cell < 42; ++cell) {
        const int cx = x0 + (cell % 7) * dx, cy = y0 + (cell / 7) * dy;
        // If the month starts in column 4, cell 4 is day 1. Cells before the 1st or after the last
        // day are drawn fainter and without a number, so the grid keeps its shape in every month.
        const int day = cell - first + 1;
        const bool in = day >= 1 && day <= days;
        cv.box(float(cx), float(cy), float(cx + cw), float(cy + ch), 5, in ? shade(c, 0.7f) : alpha(shade(c, 0.6f), 0.5f));
        if (in) text(cv, std::to_string(day), cx + 2, cy + 2, cx + cw - 2, cy + ch / 2 + 4, 18, kWhite, kInk);
    }
    return save(cv, a[0], "panel:calendar") ? 0 : 1;
}

// A sheet texture of FRAMES emoticons side by side, each H tall: a face whose look the seed
// chooses (eyes, mouth, cheeks), its frames a blink and the mouth's opening.
int cmdFaces(const Args& a) {
    int w, h, frames, seed;
    Rgba c;
    if (!size(a, w, h) || a.size() < 6 || !parseInt(a[3], frames) || frames <= 0 || !parseColor(a[4], c) ||
        !parseInt(a[5], seed))
        return usage("faces OUT W H FRAMES COLOR SEED");
    Canvas cv(w, h);
    const float s = float(h);
    const Rgba ink = rgb(0x30, 0x20, 0x10);
    for (int f = 0; f < frames; ++f) {
        const float ox = f * s, cx = ox + s / 2, cy = s / 2;
        // The six looks come from the seed, so the same seed gives the same face. Looks 4 and 5
        // have skin colours of their own, and the rest use the given colour.
        const int look = seed % 6;
        Rgba skin = look == 4 ? rgb(0x90, 0xC0, 0xF0) : look == 5 ? rgb(0xF0, 0x80, 0x70) : c;
        cv.disc(cx, cy, s * 0.46f, shade(skin, 0.6f));
        cv.disc(cx, cy, s * 0.42f, [=](float x, float y) {
            return mix(shade(skin, 1.25f), shade(skin, 0.9f), clamp01(std::hypot(x - cx + s * 0.1f, y - cy + s * 0.1f) / (s * 0.5f)));
        });
        // The blink is on the last frame and for seeds divisible by 3, which means looks 0 and 3;
        // other faces keep their eyes open.
        const bool blink = f == frames - 1 && seed % 3 == 0;
        for (int e = -1; e <= 1; e += 2) {
            const float ex = cx + e * s * 0.15f, ey = cy - s * 0.08f;
            if (blink) cv.line(ex - s * 0.06f, ey, ex + s * 0.06f, ey, std::max(1.f, s * 0.05f), ink);
            else cv.disc(ex, ey, s * (look == 3 ? 0.08f : 0.055f), ink);
        }
        // Odd frames open the mouth by 0.05 of the height, for the surprised and the smiling
        // looks.
        const float open = (f % 2) * s * 0.05f;
        if (look == 1 || look == 4) {  // sad
            // The sad mouth is the top of a ring whose centre lies below the mouth; what is under
            // the cut line gets the distance 0.6 and disappears.
            cv.fill(ox, 0, ox + s, s, [=](float x, float y) {
                const float d = std::fabs(std::hypot(x - cx, y - (cy + s * 0.38f)) - s * 0.18f) - s * 0.03f;
                return y > cy + s * 0.28f ? std::max(d, 0.6f) : d;
            }, ink);
        } else if (look == 3) {  // surprised
            cv.disc(cx, cy + s * 0.2f, s * 0.07f + open, ink);
        } else {  // smiling, laughing
            // The smile is the part of a disc below a straight line, so it has a flat upper edge.
            // A larger radius in odd frames deepens it while that edge stays in place.
            cv.fill(ox, 0, ox + s, s, [=](float x, float y) {
                const float d = std::hypot(x - cx, y - (cy + s * 0.05f)) - (s * 0.22f + open);
                return std::max(d, (cy + s * 0.12f) - y);
            }, ink);
        }
        if (look == 2 || look == 5)
            for (int e = -1; e <= 1; e += 2) cv.disc(cx + e * s * 0.26f, cy + s * 0.12f, s * 0.07f, rgb(0xF0, 0x70, 0x70, 160));
    }
    return save(cv, a[0], "icon:faces") ? 0 : 1;
}

int cmdText(const Args& a) {
    int w, h;
    Rgba c;
    if (!size(a, w, h) || a.size() < 5 || !parseColor(a[3], c)) return usage("text OUT W H COLOR TEXT...");
    Canvas cv(w, h);
    const std::string t = rest(a, 4);
    // No ground is drawn, so the text stands on transparency with its dark rim. Its size is
    // limited to four fifths of the height and at most 40.
    text(cv, t, 0, 0, w, h, std::min(40, h * 4 / 5), c, kInk);
    return save(cv, a[0], "label:" + t) ? 0 : 1;
}

// A badge whose number the code writes centred over it (a discount's "8" before its "折"): a
// tag plate with its text in the right part, leaving the middle free for the number.
int cmdBadge(const Args& a) {
    int w, h;
    Rgba c;
    if (!size(a, w, h) || a.size() < 5 || !parseColor(a[3], c)) return usage("badge OUT W H COLOR TEXT...");
    Canvas cv(w, h);
    cv.box(0, 0, float(w), float(h), h / 3.f, alpha(shade(c, 0.45f), 1));
    cv.box(1.5f, 1.5f, w - 1.5f, h - 1.5f, h / 3.f - 1.5f, alpha(c, 0.95f));
    const std::string t = rest(a, 4);
    // The text begins at five eighths of the width, so the middle of the plate stays empty.
    text(cv, t, w * 5 / 8, 1, w - 2, h - 1, h * 3 / 4, kWhite, kInk);
    return save(cv, a[0], "label:" + t) ? 0 : 1;
}

// A sheet of lines, such as a table of prizes shown by dragging it through a window: a
// plate with one band a line ("|" between the lines), the first one its heading.
int cmdTable(const Args& a) {
    int w, h, rowH;
    Rgba c;
    if (!size(a, w, h) || a.size() < 6 || !parseColor(a[3], c) || !parseInt(a[4], rowH) || rowH < 16)
        return usage("table OUT W H FILL ROWH LINE|LINE...");
    Canvas cv(w, h);
    cv.box(0, 0, float(w), float(h), 6, alpha(shade(c, 0.5f), c.a));
    const std::string all = rest(a, 5);
    size_t from = 0;
    // Draws as many full bands as fit and leaves out the lines after them: a height of 100 with
    // bands of 30 shows three. The limit on from also admits an empty last line after a closing
    // bar.
    for (int i = 0; from <= all.size() && (i + 1) * rowH <= h; ++i) {
        const size_t bar = all.find('|', from);
        std::string line = all.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
        while (!line.empty() && line.front() == ' ') line.erase(line.begin());
        while (!line.empty() && line.back() == ' ') line.pop_back();
        const float y0 = float(i * rowH);
        // The heading is the darkest band; after it the bands alternate between a lighter shade
        // and the plain colour so that the eye can follow a line.
        cv.box(4, y0 + 3, w - 4.f, y0 + rowH - 3.f, 4, shade(c, i == 0 ? 0.7f : i % 2 ? 1.2f : 1.0f));
        text(cv, line, 12, int(y0) + 4, w - 12, int(y0) + rowH - 4, std::min(28, rowH / 2),
             i == 0 ? rgb(0xF8, 0xE0, 0x9C) : kWhite, kInk);
        // No further bar means this was the last line, and the position must not be moved on from
        // a failed search.
        if (bar == std::string::npos) break;
        from = bar + 1;
    }
    return save(cv, a[0], "label:" + all) ? 0 : 1;
}

} // namespace

// Comes out in alphabetical order, since the table is a sorted map. It serves the messages about
// unknown kinds.
std::string iconKinds() {
    std::string s;
    for (const auto& kv : icons()) s += (s.empty() ? "" : " ") + kv.first;
    return s;
}

// Kept by hand beside the names that glyph compares, so a new glyph must be added here to appear
// in the message. The last four are the full-picture ones that cmdGlyph draws itself.
std::string glyphNames() {
    return "close left right up down first last plus minus check dot knob ring star lock menu refresh search speaker "
           "mute mic keyboard gear box page needle mark pedestal shards";
}

// Sets handled to tell an unknown word from a failed command, as both can return 2. A known
// command leaves it true even when its arguments are wrong; false means that nothing was printed
// or written here.
int run(const std::string& cmd, const Args& args, bool& handled) {
    handled = true;
    if (cmd == "panel") return cmdPanel(args);
    if (cmd == "plate") return cmdPlate(args, false, false);
    if (cmd == "label") return cmdPlate(args, true, false);
    if (cmd == "tab") return cmdPlate(args, true, true);
    if (cmd == "glyph") return cmdGlyph(args);
    if (cmd == "icon") return cmdIcon(args);
    if (cmd == "slot") return cmdSlot(args);
    if (cmd == "bar") return cmdBar(args);
    if (cmd == "row") return cmdRow(args);
    if (cmd == "track") return cmdTrack(args);
    if (cmd == "grid") return cmdGrid(args);
    if (cmd == "calendar") return cmdCalendar(args);
    if (cmd == "faces") return cmdFaces(args);
    if (cmd == "text") return cmdText(args);
    if (cmd == "badge") return cmdBadge(args);
    if (cmd == "select") return cmdSelect(args);
    if (cmd == "tile") return cmdTile(args);
    if (cmd == "table") return cmdTable(args);
    if (cmd == "medal") return cmdMedal(args);
    if (cmd == "prize") return cmdPrize(args);
    handled = false;
    return 2;
}

} // namespace uiart
