// assetgen: writes placeholder assets.
//   assetgen png OUT W H COLOR [COLOR2 CELL]      solid or checkered RGBA PNG
//   assetgen jpeg OUT W H COLOR [QUALITY]         solid RGB JPEG
//   assetgen pvr OUT W H COLOR [FORMAT [v2|v3]]   PVR texture; OUT ending in .ccz or .gz is wrapped
//   assetgen sheet OUT TEXTURE W H FRAME...       sprite-sheet property list; FRAME is
//        name=x,y,w,h[,offx,offy,srcw,srch[,r]]  or  grid:PREFIX:FW:FH:COLS:ROWS
//   assetgen fnt OUT PAGE SIZE CHARS              bitmap font (.fnt text) and its page PNG
//   assetgen particle OUT [key=value...]          particle property list
//   assetgen wav OUT MS HZ                        16-bit mono tone
//   assetgen effect OUT PREFIX COUNT SIZE SHAPE COLOR [DIRS] [x]
//        effect sheet OUT (.plist) and its texture (.png beside it): COUNT square frames of
//        SIZE pixels named PREFIX/%d.png (with DIRS > 0 PREFIX/%d/%d.png per direction 1..DIRS;
//        with x also PREFIXx/%d.png). SHAPE: ring burst pulse spark rise beam
//   assetgen numsheet OUT FW FH SPEC...           digit sheet: SPEC is PREFIX:COLOR:SIGN[:sb],
//        frames PREFIX0.png .. PREFIX9.png, PREFIXfh.png (SIGN + or -), PREFIXsb.png (dodge)
//   assetgen spot OUT SIZE COLOR                  soft round dot (particle texture)
//   assetgen figure OUT KIND COLOR [female]       character sheet OUT (".../1.plist") and
//        its texture beside it (".png", and the same as ".pvr.ccz"): frames
//        "skin/ID/ACTION/DIR/N.png" for directions 1 to 8, ID the sheet's folder name. KIND
//        body or weapon (a person, 100 x 160 cells), mount (160 x 120, with the front part in
//        "ACTIONex"), beast (a pet, 120 x 100) or monster (120 x 100, the enemy folder names):
//        stand (3), run (6), atk1 and atk2 (3 each; monsters one "attack"), hurt (3), hstand
//        and hrun (6 each; not for beasts and monsters), dead (1)
//   assetgen map OUTROOT DESC                     a map's barrier files and tile pictures from its
//        text description (see tools/assetgen/maps/README), below OUTROOT/Map/<res>/
//   assetgen pack OUT.plist DIR [FILE...]         a sheet of the PNG files drawn below DIR
//   assetgen batch MANIFEST OUTDIR                one command per line, paths below OUTDIR; a line
//        "include FILE" plays the manifest FILE beside it
//   assetgen panel|plate|label|tab|glyph|icon|slot|bar|text ...   the interface's drawn
//        pictures (see UiArt.h)
// COLOR is RRGGBB or RRGGBBAA in hex. FORMAT: rgba8888 bgra8888 rgb888 rgb565 rgba4444 a8.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <jpeglib.h>  // needs FILE and size_t first

#include "UiArt.h"
#include "engine/resources/Container.h"
#include "engine/resources/Image.h"

namespace {

using Args = std::vector<std::string>;

// Returns 2 as well as printing, so a command can leave with "return usage(...)". Bad arguments
// thus end in exit status 2, while a failed write is reported as 1.
int usage(const char* why) {
    std::fprintf(stderr, "assetgen: %s\n", why);
    return 2;
}

// Fills c only when the whole string is valid. The digits are checked first because std::stoul
// throws on text that is not hex and would stop at a stray character in second place.
bool parseColor(const std::string& s, uint8_t c[4]) {
    if (s.size() != 6 && s.size() != 8) return false;
    for (char ch : s)
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
    // Six digits leave no pair for the fourth channel, so alpha becomes 255. "FF8000" gives 255,
    // 128, 0, 255 and "FF800040" gives alpha 64.
    for (size_t i = 0; i < 4; ++i) c[i] = i * 2 < s.size() ? uint8_t(std::stoul(s.substr(i * 2, 2), nullptr, 16)) : 255;
    return true;
}

// Accepts a decimal number that fills the whole string and leaves v untouched otherwise. cmdJpeg
// relies on that to keep its default quality.
bool parseInt(const std::string& s, int& v) {
    char* end = nullptr;
    long l = std::strtol(s.c_str(), &end, 10);
    // strtol on an empty string also ends at the terminator, so emptiness needs its own test.
    if (s.empty() || *end) return false;
    v = int(l);
    return true;
}

// Creates each folder in front of the last slash: "a/b/c.png" makes "a" and "a/b". The search
// starts at 1 so that the root slash of an absolute path is not taken for an empty name. mkdir
// results are ignored because existing folders fail too; a folder that really cannot be made shows
// up when the file is opened.
void makeParents(const std::string& path) {
    for (size_t p = path.find('/', 1); p != std::string::npos; p = path.find('/', p + 1))
        ::mkdir(path.substr(0, p).c_str(), 0755);
}

bool writeBytes(const std::string& path, const void* data, size_t size) {
    makeParents(path);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data, 1, size, f) == size;
    // fclose comes first so the file is closed even after a short write. Its result counts because
    // buffered bytes may only reach the disk, and fail, at that point.
    return std::fclose(f) == 0 && ok;
}

bool endsWith(const std::string& s, const char* tail) {
    size_t n = std::strlen(tail);
    // The length test must come before the subtraction, which would wrap around for a string
    // shorter than the tail.
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// Fills a w x h RGBA buffer with a, or with a checkerboard of a and b when b is not null. The cell
// size is used as a divisor only when b is given, so a solid fill may pass 0.
std::vector<uint8_t> fill(int w, int h, const uint8_t a[4], const uint8_t* b, int cell) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The parity of the cell column plus the cell row picks the colour. With cell 8, pixel
            // (9, 3) lies in column 1, row 0; the sum is odd, so it takes b.
            const uint8_t* c = (b && ((x / cell + y / cell) & 1)) ? b : a;
            std::memcpy(&px[(size_t(y) * w + x) * 4], c, 4);
        }
    return px;
}

int cmdPng(const Args& a) {
    int w, h;
    uint8_t c[4], c2[4];
    if (a.size() < 4 || !parseInt(a[1], w) || !parseInt(a[2], h) || w <= 0 || h <= 0 || !parseColor(a[3], c))
        return usage("png OUT W H COLOR [COLOR2 CELL]");
    int cell = 0;
    // The second colour and the cell size count only together and only when both are valid;
    // otherwise the picture is solid and c2, which may be unset, is not passed on.
    bool checker = a.size() >= 6 && parseColor(a[4], c2) && parseInt(a[5], cell) && cell > 0;
    std::vector<uint8_t> px = fill(w, h, c, checker ? c2 : nullptr, cell);
    makeParents(a[0]);
    return engine::Image::writePNG(a[0], w, h, px.data()) ? 0 : 1;
}

// RGB rows, top first.
bool writeJpeg(const std::string& path, int w, int h, const uint8_t* rgb, int quality) {
    makeParents(path);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // libjpeg wants its error handler in place before the compressor is created, as creation
    // itself may report errors. The standard handler prints the message and ends the process on a
    // fatal one, so such errors do not come back as false.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set before. The quality goes
    // after, because the defaults would overwrite its tables.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // jpeg_write_scanlines advances next_scanline, which is both the loop's counter and the
        // index of the row to hand over. The cast is there because the library's row type is not
        // const.
        JSAMPROW r = const_cast<JSAMPROW>(rgb + size_t(cinfo.next_scanline) * w * 3);
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Finishing the compression still writes to the file, so it may be closed only after that.
    return std::fclose(f) == 0;
}

int cmdJpeg(const Args& a) {
    int w, h, quality = 95;
    uint8_t c[4];
    if (a.size() < 4 || !parseInt(a[1], w) || !parseInt(a[2], h) || w <= 0 || h <= 0 || !parseColor(a[3], c))
        return usage("jpeg OUT W H COLOR [QUALITY]");
    // A quality that does not parse is passed over and 95 stays.
    if (a.size() > 4) parseInt(a[4], quality);
    std::vector<uint8_t> px(size_t(w) * h * 3);
    // Copies three of the four channels: JPEG has no alpha, so that of COLOR is dropped.
    for (size_t i = 0; i < size_t(w) * h; ++i) std::memcpy(&px[i * 3], c, 3);
    return writeJpeg(a[0], w, h, px.data(), quality) ? 0 : 1;
}

// Appends x low byte first whatever the host's byte order, as the PVR, barrier and WAV files need.
// 0x03525650 comes out as the bytes 'P' 'V' 'R' 3.
void put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}

// Encodes the colour once into px in the chosen format, writes a 52-byte header of either version,
// repeats px for each pixel and then wraps the result as the file name's ending asks.
int cmdPvr(const Args& a) {
    int w, h;
    uint8_t c[4];
    if (a.size() < 4 || !parseInt(a[1], w) || !parseInt(a[2], h) || w <= 0 || h <= 0 || !parseColor(a[3], c))
        return usage("pvr OUT W H COLOR [FORMAT [v2|v3]]");
    std::string format = a.size() > 4 ? a[4] : "rgba8888";
    // Any sixth argument other than "v2" means version 3, as does none.
    bool v2 = a.size() > 5 && a[5] == "v2";
    // One row per format: bytes is the pixel size, v2type goes into the version 2 header, while
    // order and bits together describe the channels in the version 3 header. An unused channel has
    // 0 in both.
    struct Fmt { const char* name; int bytes; uint32_t v2type; const char order[4]; uint8_t bits[4]; };
    const Fmt fmts[] = {
        {"rgba8888", 4, 0x12, {'r', 'g', 'b', 'a'}, {8, 8, 8, 8}},
        {"bgra8888", 4, 0x1A, {'b', 'g', 'r', 'a'}, {8, 8, 8, 8}},
        {"rgb888", 3, 0x15, {'r', 'g', 'b', 0}, {8, 8, 8, 0}},
        {"rgb565", 2, 0x13, {'r', 'g', 'b', 0}, {5, 6, 5, 0}},
        {"rgba4444", 2, 0x10, {'r', 'g', 'b', 'a'}, {4, 4, 4, 4}},
        {"a8", 1, 0x1B, {'a', 0, 0, 0}, {8, 0, 0, 0}},
    };
    const Fmt* f = nullptr;
    for (const auto& x : fmts)
        if (format == x.name) f = &x;
    if (!f) return usage("unknown PVR format");
    uint8_t px[4] = {0, 0, 0, 0};
    int n = f->bytes;
    // A translucent v3 texture is written premultiplied and flagged so.
    const bool premultiply = !v2 && c[3] != 255;
    // Rounds to the nearest value: 100 at alpha 128 becomes (12800 + 127) / 255 = 50. This must
    // happen before the pixel is encoded below, so that the data agrees with the flag in the
    // header.
    if (premultiply)
        for (int i = 0; i < 3; ++i) c[i] = uint8_t((c[i] * c[3] + 127) / 255);
    // The 16-bit formats keep the top bits of each channel, red highest, and store the low byte
    // first. FF8000 as rgb565 is 31 << 11 | 32 << 5 | 0 = 0xFC00, so the bytes are 00 FC.
    if (format == "rgba8888") std::memcpy(px, c, 4);
    else if (format == "bgra8888") { px[0] = c[2]; px[1] = c[1]; px[2] = c[0]; px[3] = c[3]; }
    else if (format == "rgb888") std::memcpy(px, c, 3);
    else if (format == "rgb565") { uint16_t v = uint16_t((c[0] >> 3) << 11 | (c[1] >> 2) << 5 | c[2] >> 3); px[0] = uint8_t(v); px[1] = uint8_t(v >> 8); }
    else if (format == "rgba4444") { uint16_t v = uint16_t((c[0] >> 4) << 12 | (c[1] >> 4) << 8 | (c[2] >> 4) << 4 | c[3] >> 4); px[0] = uint8_t(v); px[1] = uint8_t(v >> 8); }
    else px[0] = c[3];
    std::vector<uint8_t> file;
    size_t dataLen = size_t(w) * h * n;
    if (v2) {
        // Thirteen 32-bit fields, which is the 52 given as the header's own length in the first.
        // Height comes before width in both versions.
        put32(file, 52); put32(file, uint32_t(h)); put32(file, uint32_t(w)); put32(file, 0);
        put32(file, f->v2type); put32(file, uint32_t(dataLen)); put32(file, uint32_t(n * 8));
        for (int i = 0; i < 4; ++i) put32(file, 0);
        file.insert(file.end(), {'P', 'V', 'R', '!'});
        put32(file, 1);
    } else {
        put32(file, 0x03525650u);
        put32(file, premultiply ? 0x02 : 0);
        uint32_t order = 0, bits = 0;
        // Puts channel i into byte i of both words, so letter and width stay paired; rgb565 gives
        // bits 0x00050605.
        for (int i = 0; i < 4; ++i) { order |= uint32_t(uint8_t(f->order[i])) << (8 * i); bits |= uint32_t(f->bits[i]) << (8 * i); }
        put32(file, order); put32(file, bits);
        put32(file, 0); put32(file, 0);  // colour space, channel type
        put32(file, uint32_t(h)); put32(file, uint32_t(w));
        put32(file, 1); put32(file, 1); put32(file, 1); put32(file, 1);  // depth, surfaces, faces, levels
        put32(file, 0);  // metadata size
    }
    for (size_t i = 0; i < size_t(w) * h; ++i) file.insert(file.end(), px, px + n);
    std::vector<uint8_t> out;
    // The wrapper follows from the ending of the output name alone. If packing fails nothing has
    // been written yet, so no half-made file is left.
    if (endsWith(a[0], ".ccz")) {
        if (!engine::packCcz(file.data(), file.size(), out)) return 1;
    } else if (endsWith(a[0], ".gz")) {
        if (!engine::packGzip(file.data(), file.size(), out)) return 1;
    } else {
        out.swap(file);
    }
    return writeBytes(a[0], out.data(), out.size()) ? 0 : 1;
}

// A picture's place in a sheet: x, y, w, h is its rectangle in the texture, sw and sh the size
// before any trimming, ox and oy how far the trimmed part's centre lies from the centre of the
// full picture.
struct Frame {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0, ox = 0, oy = 0, sw = 0, sh = 0;
    bool rotated = false;
};

// Turns one Frame into its entry of the "frames" dictionary; the callers join the entries into the
// body that writeSheet wraps.
std::string frameXml(const Frame& f) {
    char buf[512];
    // sourceColorRect is derived, not stored: the trimmed part is centred in the source and then
    // moved by the offset. The offset's y points up and the rectangle's down, hence the minus. A
    // 40 x 20 frame of a 60 x 40 source with offset 5, 3 starts at (60 - 40) / 2 + 5 = 15 and (40
    // - 20) / 2 - 3 = 7.
    std::snprintf(buf, sizeof buf,
                  "    <key>%s</key>\n    <dict>\n"
                  "      <key>frame</key><string>{{%d,%d},{%d,%d}}</string>\n"
                  "      <key>offset</key><string>{%d,%d}</string>\n"
                  "      <key>rotated</key><%s/>\n"
                  "      <key>sourceColorRect</key><string>{{%d,%d},{%d,%d}}</string>\n"
                  "      <key>sourceSize</key><string>{%d,%d}</string>\n    </dict>\n",
                  f.name.c_str(), f.x, f.y, f.w, f.h, f.ox, f.oy, f.rotated ? "true" : "false",
                  (f.sw - f.w) / 2 + f.ox, (f.sh - f.h) / 2 - f.oy, f.w, f.h, f.sw, f.sh);
    return buf;
}

// Wraps the joined frame entries into a whole property list. The texture name is written as it is
// given, and tw and th must be the size of the real texture, since the frames' rectangles refer to
// it.
bool writeSheet(const std::string& out, const std::string& texture, int tw, int th, const std::string& body) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n" + body +
        "  </dict>\n  <key>metadata</key>\n  <dict>\n    <key>format</key><integer>2</integer>\n"
        "    <key>textureFileName</key><string>" + texture + "</string>\n"
        "    <key>size</key><string>{" + std::to_string(tw) + "," + std::to_string(th) + "}</string>\n"
        "  </dict>\n</dict>\n</plist>\n";
    return writeBytes(out, xml.data(), xml.size());
}

// Writes the list only: TEXTURE is neither opened nor drawn, and its size is taken from the
// arguments.
int cmdSheet(const Args& a) {
    int tw, th;
    if (a.size() < 5 || !parseInt(a[2], tw) || !parseInt(a[3], th)) return usage("sheet OUT TEXTURE W H FRAME...");
    std::string body;
    for (size_t i = 4; i < a.size(); ++i) {
        const std::string& spec = a[i];
        // Tested before the '=' form, so a single frame cannot have a name that starts with
        // "grid:".
        if (spec.compare(0, 5, "grid:") == 0) {
            std::vector<std::string> p;
            std::stringstream ss(spec.substr(5));
            for (std::string part; std::getline(ss, part, ':');) p.push_back(part);
            int fw, fh, cols, rows;
            if (p.size() != 5 || !parseInt(p[1], fw) || !parseInt(p[2], fh) || !parseInt(p[3], cols) || !parseInt(p[4], rows))
                return usage("grid:PREFIX:FW:FH:COLS:ROWS");
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c) {
                    // Numbers run from 0 row by row. "grid:hero/:32:48:4:2" gives hero/0.png to
                    // hero/7.png, and hero/5.png, at column 1 of row 1, starts at (32, 48).
                    Frame f;
                    f.name = p[0] + std::to_string(r * cols + c) + ".png";
                    f.x = c * fw; f.y = r * fh; f.w = f.sw = fw; f.h = f.sh = fh;
                    body += frameXml(f);
                }
            continue;
        }
        // The first '=' ends the name, so names cannot contain one.
        size_t eq = spec.find('=');
        if (eq == std::string::npos) return usage("FRAME is name=x,y,w,h[,offx,offy,srcw,srch[,r]]");
        Frame f;
        f.name = spec.substr(0, eq);
        std::vector<int> v;
        std::stringstream ss(spec.substr(eq + 1));
        for (std::string part; std::getline(ss, part, ',');) {
            int n;
            // The mark is taken out before the numbers are counted, so it fits a frame of four
            // numbers as well as one of eight.
            if (part == "r") { f.rotated = true; continue; }
            if (!parseInt(part, n)) return usage("bad frame number");
            v.push_back(n);
        }
        if (v.size() != 4 && v.size() != 8) return usage("a frame needs 4 or 8 numbers");
        f.x = v[0]; f.y = v[1]; f.w = v[2]; f.h = v[3];
        // With four numbers the picture counts as untrimmed: the source is as large as the frame
        // and the offset stays 0. Eight numbers replace these values.
        f.sw = f.w; f.sh = f.h;
        if (v.size() == 8) { f.ox = v[4]; f.oy = v[5]; f.sw = v[6]; f.sh = v[7]; }
        body += frameXml(f);
    }
    return writeSheet(a[0], a[1], tw, th, body) ? 0 : 1;
}

// A small raster canvas for the character figures.
struct FigureCanvas {
    int w, h;
    // RGBA rows, top first, all clear at the start.
    std::vector<uint8_t> px;
    FigureCanvas(int w_, int h_) : w(w_), h(h_), px(size_t(w_) * h_ * 4, 0) {}
    // Copies the colour over what is there, without the blending of Canvas::paint. It clips at the
    // edge of the canvas and not at that of a cell.
    void dot(int x, int y, const uint8_t c[4]) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        std::memcpy(&px[(size_t(y) * w + x) * 4], c, 4);
    }
    // x1 and y1 lie just outside the rectangle, and a reversed or empty range draws nothing.
    void rect(int x0, int y0, int x1, int y1, const uint8_t c[4]) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) dot(x, y, c);
    }
    // Radius 0 still gives one dot, the centre.
    void disc(int cx, int cy, int r, const uint8_t c[4]) {
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x)
                if (x * x + y * y <= r * r) dot(cx + x, cy + y, c);
    }
    // A stroke of the given half width from (x0, y0) to (x1, y1).
    void stroke(int x0, int y0, int x1, int y1, int half, const uint8_t c[4]) {
        // One step per pixel of the longer axis, so neighbouring discs are at most a pixel apart
        // and leave no gaps. From (0, 0) to (10, 4) there are 10 steps and step 5 lies at (5, 2).
        // Equal end points give 0 steps and one disc; the checks on steps keep that case from
        // dividing by zero.
        int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= steps; ++i) {
            int x = steps ? x0 + (x1 - x0) * i / steps : x0;
            int y = steps ? y0 + (y1 - y0) * i / steps : y0;
            disc(x, y, half, c);
        }
    }
};

// One frame of a person: cell (ox, oy) of 100 x 160 pixels with the foot 10 pixels above the
// cell's bottom centre; actions move the legs, the arms and the held weapon so each frame
// differs. Mounted actions sit (short legs), hurt leans back, dead lies on the ground.
void drawFigure(FigureCanvas& cv, int ox, int oy, bool weapon, const uint8_t col[4], bool female,
                const std::string& action, int frame) {
    const uint8_t skin[4] = {240, 200, 160, 255};
    // Half the brightness of the figure's colour, used for the legs so that they stand out from
    // the body.
    const uint8_t dark[4] = {uint8_t(col[0] / 2), uint8_t(col[1] / 2), uint8_t(col[2] / 2), 255};
    const int cx = ox + 50;
    // A lying figure shares nothing with the upright pose worked out below, so it is drawn and
    // finished here.
    if (action == "dead") {
        if (weapon) {
            cv.stroke(cx - 30, oy + 150, cx + 30, oy + 146, 3, col);
            return;
        }
        cv.rect(cx - 34, oy + 136, cx + 26, oy + 150, col);
        cv.disc(cx + 34, oy + 142, 10, skin);
        return;
    }
    // The pose is a handful of offsets that the action sets and the drawing below reads. armX and
    // armY run from the shoulder to the hand; positive y points down, so these values let the arm
    // hang forward.
    int bob = 0, legA = 0, legB = 0, armX = 20, armY = 30, lean = 0;
    bool seated = false;
    if (action == "stand" || action == "hstand") {
        bob = frame % 3;                   // breathing
        seated = action == "hstand";
    } else if (action == "run" || action == "hrun") {
        static const int swing[6] = {-12, -6, 0, 12, 6, 0};
        seated = action == "hrun";
        // swing is indexed without a modulo, so run and hrun may have at most six frames, as the
        // table in cmdFigure gives them. The legs move in opposite directions, and a rider's stay
        // still.
        legA = seated ? 0 : swing[frame];
        legB = -legA;
        // Lowers the body by 3 pixels in frames 2 and 5, which are also the ones where the swing
        // is 0 and the legs stand together.
        bob = frame % 3 == 2 ? 3 : 0;
        armX = 12 + frame * 2;
        armY = 20;
    } else if (action == "hurt") {
        lean = -4 - frame * 3;             // knocked back
        armX = 6;
        armY = -20;
    } else {                               // atk1, atk2: the arm sweeps forward
        const bool second = action == "atk2";
        // Over the frames 0 to 2 armX is 14, 24, 34. armY goes 36, 14, -8 for atk1, an upward
        // sweep, and -10, 8, 26 for atk2, a downward one. Any action name not matched above ends
        // up here too.
        armX = 14 + frame * 10;
        armY = second ? -10 + frame * 18 : 36 - frame * 22;
    }
    const int top = oy + 10 + bob;
    // The hip follows the bobbing top while the foot line is fixed, so the feet stay on the ground
    // as the body moves. Standing in frame 0 puts the hip at oy + 100 and the foot at oy + 150.
    const int hipY = top + 90, footY = oy + 150;
    const int bx = cx + lean;
    const int shX = bx + 10, shY = top + 48;
    // Body and weapon sheets both come through here with the same action and frame, so the hand is
    // at the same point in each and the weapon fits when laid over the body. Changing the pose for
    // only one of them breaks that.
    const int handX = shX + armX, handY = shY + armY;
    if (weapon) {
        // A blade from the hand, pointing away from the body.
        const uint8_t hilt[4] = {120, 80, 40, 255};
        // The blade goes on from the hand by the arm's own offset, raised by 40. A standing arm of
        // (20, 30) puts the tip at (20, -10) from the hand. The hilt comes second so that it
        // covers the blade's lower end.
        cv.stroke(handX, handY, handX + (handX - shX), handY + (handY - shY) - 40, 3, col);
        cv.disc(handX, handY, 5, hilt);
        return;
    }
    // Legs are drawn first because the body's rectangle then hides their upper ends.
    if (seated) {
        cv.stroke(cx - 8, hipY, cx - 14, hipY + 30, 6, dark);
        cv.stroke(cx + 8, hipY, cx + 14, hipY + 30, 6, dark);
    } else {
        cv.stroke(cx - 8, hipY, cx - 8 + legA, footY, 6, dark);
        cv.stroke(cx + 8, hipY, cx + 8 + legB, footY, 6, dark);
    }
    cv.rect(bx - 16, top + 40, bx + 16, hipY, col);
    // A skirt of 30 rows, each one pixel high and reaching out one pixel more on either side for
    // every two rows: 32 pixels wide at the top and 60 at the bottom.
    if (female)
        for (int y = 0; y < 30; ++y) cv.rect(bx - 16 - y / 2, hipY - 8 + y, bx + 16 + y / 2, hipY - 7 + y, col);
    cv.stroke(bx - 10, shY, bx - 24, shY + 34, 5, col);
    // The front arm ends where the weapon sheet has its hilt, and the hand is painted over its
    // end. The arm drawn before it keeps one pose in all actions.
    cv.stroke(shX, shY, handX, handY, 5, col);
    cv.disc(handX, handY, 5, skin);
    cv.disc(bx, top + 24, 15, skin);
    const uint8_t hair[4] = {40, 30, 20, 255};
    cv.rect(bx - 15, top + 8, bx + 15, top + 16, hair);
    // Long hair hangs on the left only, the back of a figure that faces right.
    if (female) cv.rect(bx - 17, top + 12, bx - 11, top + 44, hair);
}

// One frame of a four-legged animal in a W x H cell, facing right, the feet 5 pixels above
// the cell's bottom centre: a mount (160 x 120, front = its neck and head alone, drawn over
// the rider) or a beast (a pet or a monster).
void drawAnimal(FigureCanvas& cv, int ox, int oy, int w, int h, const uint8_t col[4], const std::string& action,
                int frame, bool mountFront, bool saddle) {
    const uint8_t dark[4] = {uint8_t(col[0] / 2), uint8_t(col[1] / 2), uint8_t(col[2] / 2), 255};
    const uint8_t eye[4] = {20, 20, 20, 255};
    const int cx = ox + w / 2, footY = oy + h - 5;
    // len is half the body's length. A mount 160 wide gets len 45 and bodyH 30, a beast of 120 x
    // 100 gets 33 and 25.
    const int len = w * 9 / 32, bodyH = h / 4;  // the head stays inside its cell
    if (action == "dead") {
        // The front cell of a dead mount stays clear, as the body part already shows the whole
        // animal.
        if (mountFront) return;
        cv.rect(cx - len, footY - bodyH / 2, cx + len, footY, dark);
        return;
    }
    int swing = 0, bob = 0, headDip = 0;
    if (action == "run" || action == "hrun") {
        static const int s[6] = {-10, -5, 0, 10, 5, 0};
        // The swing is laid out for a cell 160 wide and scaled to others: -10 becomes -7 in a cell
        // of 120.
        swing = s[frame % 6] * w / 160;
        bob = frame % 3 == 2 ? 3 : 0;
    } else if (action == "stand" || action == "hstand") {
        bob = frame % 3 == 1 ? 1 : 0;
    } else if (action == "hurt") {
        bob = -frame * 2;
    } else {                                   // atk1, atk2, attack: the head lunges
        headDip = frame * 3;
    }
    // The back lies one leg length, h / 4, and the body's height above the feet. For a mount that
    // is oy + 115 - 30 - 30 = oy + 55, before the bob.
    const int backY = footY - bodyH - h / 4 + bob;
    // The lunge moves the head forward and down. In the last attack frame of a beast its centre is
    // at 60 + 33 + 12 + 6 = 111 and its radius is 8, so it reaches column 119, the last of the
    // cell. Larger values here would spill into the next cell.
    const int headX = cx + len + w / 10 + headDip, headY = backY - h / 8 + headDip;
    // Neck and head alone, from the same coordinates as the body's cell for this frame, so that
    // the two parts meet when they are drawn around the rider.
    if (mountFront) {
        cv.stroke(cx + len - w / 16, backY + bodyH / 3, headX, headY, std::max(3, w / 24), col);
        cv.disc(headX, headY, std::max(4, w / 14), col);
        cv.disc(headX + w / 40, headY - w / 40, std::max(1, w / 80), eye);
        return;
    }
    const int legTop = backY + bodyH;
    for (int i = 0; i < 4; ++i) {
        // Spreads four legs evenly between points w / 16 inside both ends of the body. For a mount
        // they stand at -35, -12, 11 and 35 from the centre. Odd and even legs swing against each
        // other.
        const int lx = cx - len + w / 16 + i * (2 * len - w / 8) / 3;
        const int sw = (i % 2 ? swing : -swing);
        cv.stroke(lx, legTop, lx + sw, footY, std::max(2, w / 40), dark);
    }
    // Painted after the legs so that it covers their tops.
    cv.rect(cx - len, backY, cx + len, legTop, col);
    cv.stroke(cx - len, backY + 4, cx - len - w / 10, backY + bodyH, std::max(2, w / 60), dark);  // tail
    // A saddled animal is a mount and leaves its head out, because the separate front cell carries
    // it.
    if (saddle) {
        const uint8_t leather[4] = {120, 70, 30, 255};
        cv.rect(cx - w / 10, backY - 6, cx + w / 10, backY + 4, leather);
    } else {
        // A beast carries its own head.
        cv.stroke(cx + len - w / 16, backY + bodyH / 3, headX, headY, std::max(3, w / 24), col);
        cv.disc(headX, headY, std::max(4, w / 14), col);
        cv.disc(headX + w / 40, headY - w / 40, std::max(1, w / 80), eye);
    }
}

// Draws one cell per action and frame, names each cell once for every direction, then writes the
// PNG, the packed PVR with the same pixels and last the property list.
int cmdFigure(const Args& a) {
    uint8_t col[4];
    const std::string kind = a.size() > 1 ? a[1] : "";
    if (a.size() < 3 || (kind != "body" && kind != "weapon" && kind != "mount" && kind != "beast" && kind != "monster") ||
        !parseColor(a[2], col) || !endsWith(a[0], ".plist"))
        return usage("figure OUT.plist body|weapon|mount|beast|monster COLOR [female]");
    const bool female = a.size() > 3 && a[3] == "female";
    // "<outdir>/skin/1001/1.plist": frames are named after the sheet's folder below the root.
    const std::string& out = a[0];
    const size_t slash = out.rfind('/');
    const std::string dir = out.substr(0, slash);
    // The last "skin/" counts, so an output root may contain one itself. "out/skin/1001/1.plist"
    // gives the folder "skin/1001", which starts every frame name.
    const size_t skinAt = dir.rfind("skin/");
    if (skinAt == std::string::npos) return usage("figure sheets live in a skin/ID folder");
    const std::string folder = dir.substr(skinAt);
    // The actions of the action table with their frame counts; monsters use the enemy names.
    struct Act { const char* name; int frames; };
    std::vector<Act> acts = {{"stand", 3}, {"run", 6}, {"atk1", 3}, {"atk2", 3},
                             {"hurt", 3},  {"hstand", 6}, {"hrun", 6}, {"dead", 1}};
    if (kind == "monster") acts = {{"stand", 3}, {"run", 6}, {"attack", 3}, {"hurt", 3}, {"dead", 1}};
    if (kind == "beast") acts = {{"stand", 3}, {"run", 6}, {"atk1", 3}, {"atk2", 3}, {"hurt", 3}, {"dead", 1}};
    const bool animal = kind == "mount" || kind == "beast" || kind == "monster";
    const int fw = kind == "mount" ? 160 : animal ? 120 : 100;
    const int fh = kind == "mount" ? 120 : animal ? 100 : 160;
    int cells = 0;
    // Must count just as the drawing loop below steps, or the canvas comes out too small. A person
    // has 31 cells, hence 4 rows of 8 and 800 x 640 pixels; a mount has each cell twice, 62 in 8
    // rows.
    for (const Act& act : acts) cells += act.frames * (kind == "mount" ? 2 : 1);
    const int cols = 8;
    FigureCanvas cv(fw * cols, fh * ((cells + cols - 1) / cols));
    std::string body;
    int cell = 0;
    for (const Act& act : acts)
        for (int front = 0; front < (kind == "mount" ? 2 : 1); ++front)
            for (int f = 0; f < act.frames; ++f, ++cell) {
                // Cells fill the sheet from left to right: cell 10 of a person is column 2 of row
                // 1, at (200, 160).
                const int x = (cell % cols) * fw, y = (cell / cols) * fh;
                if (animal)
                    drawAnimal(cv, x, y, fw, fh, col, act.name, f, front == 1, kind == "mount");
                else
                    drawFigure(cv, x, y, kind == "weapon", col, female, act.name, f);
                // Every direction shows the same drawing; the game mirrors some of them itself.
                for (int d = 1; d <= 8; ++d) {
                    // The eight names share one rectangle, so directions cost entries in the list
                    // but no pixels. The mark for a mount's front part goes on the action's
                    // folder, as in "skin/ID/runex/3/1.png".
                    Frame fr;
                    fr.name = folder + "/" + act.name + (front ? "ex" : "") + "/" + std::to_string(d) + "/" +
                              std::to_string(f + 1) + ".png";
                    fr.x = x; fr.y = y; fr.w = fr.sw = fw; fr.h = fr.sh = fh;
                    body += frameXml(fr);
                }
            }
    // The 6 is the length of ".plist", which was checked on entry: "1.plist" gives "1".
    const std::string stem = out.substr(slash + 1, out.size() - slash - 1 - 6);
    const std::string texture = stem + ".png";
    makeParents(out);
    if (!engine::Image::writePNG(dir + "/" + texture, cv.w, cv.h, cv.px.data())) return 1;
    // The map's character sprites load the same pixels as "skin/ID/N.pvr.ccz": an RGBA8888
    // PVR v3 texture (opaque or fully clear pixels, so straight and premultiplied agree).
    std::vector<uint8_t> pvr;
    // The same fields in the same order as the version 3 header in cmdPvr, with 8 bits in each of
    // the four channels.
    put32(pvr, 0x03525650u);
    put32(pvr, 0);
    put32(pvr, uint32_t('r') | uint32_t('g') << 8 | uint32_t('b') << 16 | uint32_t('a') << 24);
    put32(pvr, 0x08080808u);
    put32(pvr, 0); put32(pvr, 0);
    put32(pvr, uint32_t(cv.h)); put32(pvr, uint32_t(cv.w));
    put32(pvr, 1); put32(pvr, 1); put32(pvr, 1); put32(pvr, 1);
    put32(pvr, 0);
    pvr.insert(pvr.end(), cv.px.begin(), cv.px.end());
    std::vector<uint8_t> packed;
    // The list is written only once both textures are out, so a failure here does not leave a new
    // sheet without its pictures.
    if (!engine::packCcz(pvr.data(), pvr.size(), packed) ||
        !writeBytes(dir + "/" + stem + ".pvr.ccz", packed.data(), packed.size()))
        return 1;
    return writeSheet(out, texture, cv.w, cv.h, body) ? 0 : 1;
}

// Works on bytes: each byte of CHARS gets its own cell and its value as the character id. The
// smallest size allowed, 4, still leaves a box of 2 x 2.
int cmdFnt(const Args& a) {
    int size;
    if (a.size() < 4 || !parseInt(a[2], size) || size < 4) return usage("fnt OUT PAGE SIZE CHARS");
    const std::string& chars = a[3];
    // Glyph i is a white box in its own cell; advance = cell width, so metrics are exact.
    int cw = size / 2 + 2, ch = size, cols = 16;
    // Rounds up, so 26 characters take 2 rows. Empty CHARS give 0 rows, and the page's height then
    // counts one so that the picture is not empty.
    int rows = int(chars.size() + cols - 1) / cols;
    int pw = cw * cols, ph = ch * std::max(rows, 1);
    std::vector<uint8_t> px(size_t(pw) * ph * 4, 0);
    std::string fnt;
    char buf[256];
    std::snprintf(buf, sizeof buf, "info face=\"placeholder\" size=%d bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1\n", size);
    fnt += buf;
    std::snprintf(buf, sizeof buf, "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n", size, size * 4 / 5, pw, ph);
    fnt += buf;
    std::string page = a[1];
    // Only the file name of PAGE is used, in the text as well as for the picture. The folder comes
    // from OUT, the one path that run() places below the output folder.
    size_t slash = page.rfind('/');
    std::snprintf(buf, sizeof buf, "page id=0 file=\"%s\"\n", (slash == std::string::npos ? page : page.substr(slash + 1)).c_str());
    fnt += buf;
    std::snprintf(buf, sizeof buf, "chars count=%zu\n", chars.size());
    fnt += buf;
    for (size_t i = 0; i < chars.size(); ++i) {
        int gx = int(i % cols) * cw, gy = int(i / cols) * ch;
        // Each box is 2 smaller than its cell and starts 1 inside it, which keeps a clear border
        // between neighbours. The yoffset of 1 below restores the top gap when the text is laid
        // out.
        int gw = cw - 2, gh = ch - 2;
        for (int y = gy + 1; y < gy + 1 + gh; ++y)
            for (int x = gx + 1; x < gx + 1 + gw; ++x) std::memset(&px[(size_t(y) * pw + x) * 4], 255, 4);
        std::snprintf(buf, sizeof buf, "char id=%d x=%d y=%d width=%d height=%d xoffset=0 yoffset=1 xadvance=%d page=0 chnl=15\n",
                      int(static_cast<unsigned char>(chars[i])), gx + 1, gy + 1, gw, gh, cw);
        fnt += buf;
    }
    if (!writeBytes(a[0], fnt.data(), fnt.size())) return 1;
    // Without a slash in OUT, rfind gives npos and adding 1 wraps to 0, so the prefix is empty and
    // the page lands in the current folder.
    std::string pagePath = a[0].substr(0, a[0].rfind('/') + 1) + (slash == std::string::npos ? page : page.substr(slash + 1));
    return engine::Image::writePNG(pagePath, pw, ph, px.data()) ? 0 : 1;
}

int cmdParticle(const Args& a) {
    if (a.empty()) return usage("particle OUT [key=value...]");
    // A small steady flame; every key can be overridden.
    std::map<std::string, std::string> v = {
        {"maxParticles", "50"}, {"duration", "-1"}, {"particleLifespan", "1"}, {"particleLifespanVariance", "0"},
        {"angle", "90"}, {"angleVariance", "10"}, {"speed", "60"}, {"speedVariance", "0"},
        {"gravityx", "0"}, {"gravityy", "0"}, {"radialAcceleration", "0"}, {"tangentialAcceleration", "0"},
        {"sourcePositionVariancex", "0"}, {"sourcePositionVariancey", "0"},
        {"startParticleSize", "16"}, {"startParticleSizeVariance", "0"}, {"finishParticleSize", "4"},
        {"finishParticleSizeVariance", "0"}, {"startColorRed", "1"}, {"startColorGreen", "0.5"}, {"startColorBlue", "0.1"},
        {"startColorAlpha", "1"}, {"finishColorRed", "1"}, {"finishColorGreen", "0"}, {"finishColorBlue", "0"},
        {"finishColorAlpha", "0"}, {"emitterType", "0"}, {"maxRadius", "50"}, {"maxRadiusVariance", "0"},
        {"minRadius", "0"}, {"rotatePerSecond", "0"}, {"rotatePerSecondVariance", "0"},
        {"blendFuncSource", "770"}, {"blendFuncDestination", "1"}, {"textureFileName", "fire.png"},
    };
    for (size_t i = 1; i < a.size(); ++i) {
        size_t eq = a[i].find('=');
        if (eq == std::string::npos) return usage("particle keys are key=value");
        // A key that is not among the defaults is added and written as well. Only the first '='
        // splits, so a value may contain more of them.
        v[a[i].substr(0, eq)] = a[i].substr(eq + 1);
    }
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& kv : v) {
        // These two keys are written as strings and the others as reals. Values are copied as
        // typed and not checked for being numbers.
        bool text = kv.first == "textureFileName" || kv.first == "textureImageData";
        xml += "  <key>" + kv.first + "</key>" + (text ? "<string>" : "<real>") + kv.second + (text ? "</string>\n" : "</real>\n");
    }
    xml += "</dict>\n</plist>\n";
    return writeBytes(a[0], xml.data(), xml.size()) ? 0 : 1;
}

int cmdWav(const Args& a) {
    int ms, hz;
    if (a.size() < 3 || !parseInt(a[1], ms) || !parseInt(a[2], hz) || ms <= 0) return usage("wav OUT MS HZ");
    const uint32_t rate = 22050;
    // The product is taken in 64 bits because it leaves the 32-bit range after about 195 seconds
    // of sound. 500 ms make 11025 samples.
    uint32_t samples = uint32_t(uint64_t(rate) * ms / 1000);
    std::vector<uint8_t> f;
    f.insert(f.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of header remain, plus two bytes
    // per sample.
    put32(f, 36 + samples * 2);
    f.insert(f.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(f, 16);
    f.insert(f.end(), {1, 0, 1, 0});  // PCM, mono
    put32(f, rate);
    // Bytes per second. It has to agree with the 2 bytes per sample and 16 bits written right
    // after it.
    put32(f, rate * 2);
    f.insert(f.end(), {2, 0, 16, 0});
    f.insert(f.end(), {'d', 'a', 't', 'a'});
    put32(f, samples * 2);
    for (uint32_t i = 0; i < samples; ++i) {
        // Peaks at about a quarter of the 16-bit range. A frequency of 0 gives silence.
        int16_t s = int16_t(8000 * std::sin(2.0 * M_PI * hz * i / rate));
        f.push_back(uint8_t(s));
        // The conversion to unsigned makes the shift yield the plain high byte for negative
        // samples too.
        f.push_back(uint8_t(uint16_t(s) >> 8));
    }
    return writeBytes(a[0], f.data(), f.size()) ? 0 : 1;
}

// Drawn placeholders: straight-alpha RGBA canvases painted with coverage values.
struct Canvas {
    int w, h;
    std::vector<uint8_t> px;
    Canvas(int width, int height) : w(width), h(height), px(size_t(width) * height * 4, 0) {}
    // Lays a colour over the pixel with cover scaling its alpha; places outside the canvas are
    // ignored, so callers need not clip.
    void paint(int x, int y, const uint8_t c[4], float cover) {
        if (x < 0 || y < 0 || x >= w || y >= h || cover <= 0) return;
        cover = std::min(cover, 1.0f);
        uint8_t* d = &px[(size_t(y) * w + x) * 4];
        const float sa = c[3] / 255.0f * cover, da = d[3] / 255.0f;
        // The usual "over" rule for straight alpha. The colour is divided by the resulting alpha
        // so that soft edges do not darken: an opaque colour at half cover on a clear pixel keeps
        // its full value and gets alpha 128.
        const float oa = sa + da * (1 - sa);
        // A fully clear colour on a clear pixel would divide by zero.
        if (oa <= 0) return;
        for (int i = 0; i < 3; ++i) d[i] = uint8_t(std::lround((c[i] * sa + d[i] * da * (1 - sa)) / oa));
        d[3] = uint8_t(std::lround(oa * 255));
    }
};

// Makes soft edges in the shapes below: a distance to the edge divided by the edge's width, held
// to 0..1, gives full cover inside and a short fade at the rim.
float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Coverage of one effect frame at (u, v) in -1..1 around the frame centre, phase t in 0..1.
float effectCover(const std::string& shape, float u, float v, float t) {
    const float d = std::sqrt(u * u + v * v);
    // A band that grows from radius 0.3 to 0.9, fades out 0.1 to either side and sinks to 0.4 of
    // its strength by the end.
    if (shape == "ring") {
        const float r = 0.3f + 0.6f * t;
        return clamp01(1 - std::fabs(d - r) / 0.1f) * (1 - 0.6f * t);
    }
    // A filled disc growing from radius 0.2 to 0.95 while it fades to a fifth.
    if (shape == "burst") {
        const float r = 0.2f + 0.75f * t;
        return clamp01((r - d) / 0.15f) * (1 - 0.8f * t);
    }
    if (shape == "pulse") {
        // The sine runs through one full turn, so the last phase has the same radius as the first
        // and the frames can loop.
        const float r = 0.55f + 0.25f * std::sin(float(2 * M_PI) * t);
        return clamp01((r - d) / 0.3f) * 0.9f;
    }
    if (shape == "spark") {
        // Two crossed lines turn by 90 degrees in all. A cross looks the same after a quarter
        // turn, so this loops as well.
        const float a = float(M_PI / 2) * t;
        float best = 0;
        for (int k = 0; k < 2; ++k) {
            const float ca = std::cos(a + float(M_PI / 2) * k), sa = std::sin(a + float(M_PI / 2) * k);
            // Distance of the point from the line through the centre at this angle; the second
            // factor below makes the line fade towards its ends.
            const float across = std::fabs(-sa * u + ca * v);
            best = std::max(best, clamp01(1 - across / 0.08f) * clamp01(1 - d));
        }
        return std::max(best, clamp01((0.25f - d) / 0.1f));
    }
    if (shape == "rise") {
        float best = 0;
        for (int k = 0; k < 3; ++k) {
            // Three dots side by side, a third of the cycle apart, each starting again at the
            // bottom once it reaches the top. At t = 0.5 the third has phase 0.17 and stands at
            // 0.6.
            const float cx = -0.5f + 0.5f * k, phase = std::fmod(t + k / 3.0f, 1.0f);
            const float cy = 0.9f - 1.8f * phase;  // rows grow downwards: rising dots
            const float dd = std::sqrt((u - cx) * (u - cx) + (v - cy) * (v - cy));
            best = std::max(best, clamp01((0.22f - dd) / 0.08f) * (1 - 0.7f * phase));
        }
        return best;
    }
    if (shape == "beam") {
        // A horizontal band whose half width moves between 0.1 and 0.3; the phase shifts the wave
        // along it.
        const float half = 0.2f + 0.1f * std::sin(float(2 * M_PI) * (u * 0.5f + t));
        return clamp01((half - std::fabs(v)) / 0.08f);
    }
    // Real cover is never negative, so this marks an unknown shape. cmdEffect asks for one value
    // before drawing to check the name.
    return -1;
}

int cmdEffect(const Args& a) {
    int count, size, dirs = 0;
    uint8_t c[4];
    if (a.size() < 6 || !endsWith(a[0], ".plist") || !parseInt(a[2], count) || !parseInt(a[3], size) || count <= 0 ||
        size < 8 || !parseColor(a[5], c) || effectCover(a[4], 0, 0, 0) < 0)
        return usage("effect OUT.plist PREFIX COUNT SIZE ring|burst|pulse|spark|rise|beam COLOR [DIRS] [x]");
    bool extra = false;
    // The optional words may come in either order: "x" is the extra folder, anything else must be
    // the number of directions.
    for (size_t i = 6; i < a.size(); ++i) {
        if (a[i] == "x") extra = true;
        else if (!parseInt(a[i], dirs) || dirs < 0 || dirs > 8) return usage("DIRS is 0 to 8");
    }
    // One row per folder: the plain one (or one per direction), then the "x" one.
    std::vector<std::pair<std::string, int>> rows;  // frame folder, direction (0 none)
    // Each entry is one row of the sheet. Directions replace the plain folder, so DIRS 4 with x
    // makes five rows: folders 1 to 4 and the "x" one.
    if (dirs == 0) rows.push_back({a[1] + "/", 0});
    for (int d = 1; d <= dirs; ++d) rows.push_back({a[1] + "/" + std::to_string(d) + "/", d});
    if (extra) rows.push_back({a[1] + "x/", 0});
    Canvas canvas(size * count, size * int(rows.size()));
    std::string body;
    for (size_t r = 0; r < rows.size(); ++r)
        for (int n = 1; n <= count; ++n) {
            // Runs from 0 in the first frame to 1 in the last, so 5 frames step by 0.25. A single
            // frame stays at 0 instead of dividing by zero.
            const float t = count > 1 ? float(n - 1) / float(count - 1) : 0.f;
            const int ox = (n - 1) * size, oy = int(r) * size;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    // Samples the middle of the pixel, which keeps the picture symmetric: with
                    // size 16 the outer columns are at -0.9375 and 0.9375.
                    const float u = (x + 0.5f) * 2 / size - 1, v = (y + 0.5f) * 2 / size - 1;
                    float cover = effectCover(a[4], u, v, t);
                    if (rows[r].second > 0) {
                        // A marker towards the direction tells the folders apart.
                        const float ang = float(M_PI / 4) * float(rows[r].second - 1);
                        // Direction 1 points up and each further one turns 45 degrees clockwise,
                        // so direction 3 puts the marker at (0.7, 0), to the right.
                        const float mx = 0.7f * std::sin(ang), my = -0.7f * std::cos(ang);
                        const float dd = std::sqrt((u - mx) * (u - mx) + (v - my) * (v - my));
                        cover = std::max(cover, clamp01((0.2f - dd) / 0.06f));
                    }
                    canvas.paint(ox + x, oy + y, c, cover);
                }
            Frame f;
            f.name = rows[r].first + std::to_string(n) + ".png";
            f.x = ox; f.y = oy; f.w = f.sw = size; f.h = f.sh = size;
            body += frameXml(f);
        }
    // Removes the six characters of ".plist" checked above, so that the texture lies beside the
    // sheet under the same name.
    const std::string png = a[0].substr(0, a[0].size() - 6) + ".png";
    makeParents(png);
    if (!engine::Image::writePNG(png, canvas.w, canvas.h, canvas.px.data())) return 1;
    const std::string texture = png.substr(png.rfind('/') + 1);
    return writeSheet(a[0], texture, canvas.w, canvas.h, body) ? 0 : 1;
}

// Seven-segment glyphs: bits a b c d e f g from bit 0.
uint8_t segmentsOf(char ch) {
    // The bits match the bars in drawGlyph: top, upper right, lower right, bottom, lower left,
    // upper left, middle. '1' is 0x06, the two on the right. Unknown characters give 0 and stay
    // blank, '+' among them, which drawGlyph adds itself.
    switch (ch) {
        case '0': return 0x3F; case '1': return 0x06; case '2': return 0x5B; case '3': return 0x4F;
        case '4': return 0x66; case '5': case 'S': return 0x6D; case '6': return 0x7D; case '7': return 0x07;
        case '8': return 0x7F; case '9': return 0x6F; case '-': return 0x40; case 'b': return 0x7C;
        default: return 0;
    }
}

// Draws one glyph (or '+') into a FW x FH cell at (ox, oy), with a dark rim for contrast.
void drawGlyph(Canvas& cv, int ox, int oy, int fw, int fh, char ch, const uint8_t c[4]) {
    // Margin and stroke width follow the cell's width: 24 gives 3 and 4. The margin is at least 1,
    // which leaves room for the rim inside the cell.
    const int m = std::max(1, fw / 8), t = std::max(2, fw / 6);
    const int l = ox + m, r = ox + fw - m - 1, top = oy + m, bot = oy + fh - m - 1, mid = (top + bot) / 2;
    // The shape is collected here first because the rim can only be found once every bar is known.
    std::vector<uint8_t> mask(size_t(fw) * fh, 0);
    // Both ends are included, and the bar is cut at the cell's border so that it cannot mark the
    // neighbouring glyph.
    auto bar = [&](int x0, int y0, int x1, int y1) {
        for (int y = std::max(y0, oy); y <= std::min(y1, oy + fh - 1); ++y)
            for (int x = std::max(x0, ox); x <= std::min(x1, ox + fw - 1); ++x) mask[size_t(y - oy) * fw + (x - ox)] = 1;
    };
    const uint8_t s = segmentsOf(ch);
    if (s & 0x01) bar(l, top, r, top + t - 1);
    if (s & 0x02) bar(r - t + 1, top, r, mid);
    if (s & 0x04) bar(r - t + 1, mid, r, bot);
    if (s & 0x08) bar(l, bot - t + 1, r, bot);
    if (s & 0x10) bar(l, mid, l + t - 1, bot);
    if (s & 0x20) bar(l, top, l + t - 1, mid);
    if (s & 0x40) bar(l, mid - t / 2, r, mid - t / 2 + t - 1);
    if (ch == '+') {
        bar(l, mid - t / 2, r, mid - t / 2 + t - 1);
        // The upright takes its length from the width, r - l, and not from the height, so that
        // both strokes of the plus are about equally long.
        bar((l + r) / 2 - t / 2, mid - (r - l) / 2, (l + r) / 2 - t / 2 + t - 1, mid + (r - l) / 2);
    }
    const uint8_t rim[4] = {20, 10, 10, 220};
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x) {
            if (mask[size_t(y) * fw + x]) { cv.paint(ox + x, oy + y, c, 1); continue; }
            // An empty pixel becomes rim if one of its eight neighbours belongs to the glyph. The
            // search ends at the first hit and does not look beyond the cell.
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    near = nx >= 0 && ny >= 0 && nx < fw && ny < fh && mask[size_t(ny) * fw + nx];
                }
            if (near) cv.paint(ox + x, oy + y, rim, 1);
        }
}

// Each SPEC makes one row of the sheet in its own colour. All of them are read before drawing,
// because their number sets the canvas height.
int cmdNumSheet(const Args& a) {
    int fw, fh;
    if (a.size() < 4 || !endsWith(a[0], ".plist") || !parseInt(a[1], fw) || !parseInt(a[2], fh) || fw < 6 || fh < 8)
        return usage("numsheet OUT.plist FW FH PREFIX:COLOR:SIGN[:sb]...");
    struct Row { std::string prefix; uint8_t c[4]; char sign; bool dodge; };
    std::vector<Row> rows;
    for (size_t i = 3; i < a.size(); ++i) {
        std::vector<std::string> p;
        std::stringstream ss(a[i]);
        for (std::string part; std::getline(ss, part, ':');) p.push_back(part);
        Row row;
        if (p.size() < 3 || p.size() > 4 || !parseColor(p[1], row.c) || (p[2] != "+" && p[2] != "-") ||
            (p.size() == 4 && p[3] != "sb"))
            return usage("numsheet SPEC is PREFIX:COLOR:SIGN[:sb]");
        row.prefix = p[0];
        row.sign = p[2][0];
        row.dodge = p.size() == 4;
        rows.push_back(row);
    }
    // Per row: ten digits, the sign, then the two-cell dodge picture.
    const int cols = 13;
    // Every row has room for all 13 cells. Without "sb" the last two stay clear and get no frame.
    Canvas cv(fw * cols, fh * int(rows.size()));
    std::string body;
    for (size_t r = 0; r < rows.size(); ++r) {
        const int oy = int(r) * fh;
        // Names a run of cells of the current row; the cell count lets the dodge picture span two.
        // At FW 20 it starts at 220 and is 40 wide.
        auto frame = [&](const std::string& name, int col, int cells) {
            Frame f;
            f.name = rows[r].prefix + name;
            f.x = col * fw; f.y = oy; f.w = f.sw = fw * cells; f.h = f.sh = fh;
            body += frameXml(f);
        };
        for (int dgt = 0; dgt <= 9; ++dgt) {
            drawGlyph(cv, dgt * fw, oy, fw, fh, char('0' + dgt), rows[r].c);
            frame(std::to_string(dgt) + ".png", dgt, 1);
        }
        drawGlyph(cv, 10 * fw, oy, fw, fh, rows[r].sign, rows[r].c);
        frame("fh.png", 10, 1);
        if (rows[r].dodge) {
            drawGlyph(cv, 11 * fw, oy, fw, fh, 'S', rows[r].c);
            drawGlyph(cv, 12 * fw, oy, fw, fh, 'b', rows[r].c);
            frame("sb.png", 11, 2);
        }
    }
    std::string png = a[0].substr(0, a[0].size() - 6) + ".png";
    makeParents(png);
    if (!engine::Image::writePNG(png, cv.w, cv.h, cv.px.data())) return 1;
    return writeSheet(a[0], png.substr(png.rfind('/') + 1), cv.w, cv.h, body) ? 0 : 1;
}

int cmdSpot(const Args& a) {
    int size;
    uint8_t c[4];
    if (a.size() < 3 || !parseInt(a[1], size) || size < 2 || !parseColor(a[2], c)) return usage("spot OUT SIZE COLOR");
    Canvas cv(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (x + 0.5f) * 2 / size - 1, v = (y + 0.5f) * 2 / size - 1;
            // Cover falls evenly from the centre to 0 at the circle that touches the edges, so the
            // corners stay clear.
            cv.paint(x, y, c, clamp01(1 - std::sqrt(u * u + v * v)));
        }
    makeParents(a[0]);
    return engine::Image::writePNG(a[0], size, size, cv.px.data()) ? 0 : 1;
}


// A map drawn from its description: shapes in map pixels, later shapes over earlier ones,
// each 16-pixel cell taking the shape its centre lies in.
struct MapDesc {
    int res = 0, w = 0, h = 0, tileW = 0, tileH = 0;
    uint8_t ground[4] = {0x6E, 0x9A, 0x4A, 0xFF};
    enum Kind : uint8_t { Ground, Wall, Water, Path };
    // Kept apart so that canopy can lie over any kind of ground without replacing it. Both have
    // one entry per cell, row by row, and are empty until the map line is read.
    std::vector<uint8_t> kind, alpha;  // per cell
    // The division has no remainder, since readMapDesc takes only sizes that are multiples of 64.
    int cols() const { return w / 16; }
    int rows() const { return h / 16; }
};

// Reads the description line by line and paints each shape into the cells at once, which is why
// later shapes win. The first bad line ends it with false.
bool readMapDesc(const std::string& path, MapDesc& m) {
    std::ifstream in(path);
    // usage() returns 2, so the comparison prints the message and gives false in one step.
    if (!in) return usage("map description unreadable") == 0;
    int line = 0;
    for (std::string text; std::getline(in, text);) {
        ++line;
        // Everything from '#' on is a comment, so colours are written without one. When there is
        // none, find returns npos and the whole line stays.
        std::stringstream ss(text.substr(0, text.find('#')));
        std::string cmd;
        if (!(ss >> cmd)) continue;
        std::vector<int> v;
        std::string word;
        uint8_t colour[4];
        bool ok = true;
        if (cmd == "ground") {
            ok = (ss >> word) && parseColor(word, colour);
            if (ok) std::memcpy(m.ground, colour, 4);
        } else {
            for (int n; ss >> word;) {
                if (!parseInt(word, n)) { ok = false; break; }
                v.push_back(n);
            }
        }
        // Calls apply with the index of each cell whose centre passes the test. Cell 2 has its
        // centre at 40, so a wall from 0 that is 40 wide covers cells 0 and 1 only.
        auto cellsIn = [&](auto inside, auto apply) {
            for (int r = 0; r < m.rows(); ++r)
                for (int c = 0; c < m.cols(); ++c)
                    if (inside(c * 16 + 8, r * 16 + 8)) apply(size_t(r) * m.cols() + c);
        };
        // Reads v without checking, so it may be called only once the line is known to have four
        // numbers.
        auto rect = [&](uint8_t k, bool alphaCells) {
            const int x = v[0], y = v[1], rw = v[2], rh = v[3];
            cellsIn([&](int px, int py) { return px >= x && px < x + rw && py >= y && py < y + rh; },
                    [&](size_t i) { if (alphaCells) m.alpha[i] = 1; else m.kind[i] = k; });
        };
        // Deliberately empty: a line that failed to parse must not match a command below and goes
        // straight to the error report.
        if (!ok) {
        } else if (cmd == "map" && v.size() == 3) {
            m.res = v[0]; m.w = v[1]; m.h = v[2];
            // Multiples of 64 are needed because writeBarrier stores the size in units of 64
            // pixels.
            ok = m.res > 0 && m.w > 0 && m.h > 0 && m.w % 64 == 0 && m.h % 64 == 0;
            if (ok) { m.kind.assign(size_t(m.cols()) * m.rows(), MapDesc::Ground); m.alpha.assign(m.kind.size(), 0); }
        } else if (cmd == "tiles" && v.size() == 2) {
            m.tileW = v[0]; m.tileH = v[1];
            ok = m.tileW > 0 && m.tileH > 0;
        } else if (m.kind.empty()) {
            // Until the map line has come there are no cells to paint, so shapes are refused. Only
            // the ground colour and the tile size may stand before it.
            ok = cmd == "ground";
        } else if (v.size() == 4 && (cmd == "wall" || cmd == "water" || cmd == "open" || cmd == "alpha")) {
            // The kind given for "alpha" is not used, since that command marks only the canopy.
            // "open" lays a path, which also cuts a passage through walls or water drawn earlier.
            rect(cmd == "wall" ? MapDesc::Wall : cmd == "water" ? MapDesc::Water : MapDesc::Path, cmd == "alpha");
        } else if (cmd == "river" && v.size() == 5) {
            const double x1 = v[0], y1 = v[1], x2 = v[2], y2 = v[3], half = v[4] / 2.0;
            const double len2 = (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
            cellsIn([&](int px, int py) {
                        // t is the nearest point of the line, held to its two ends, which makes
                        // the river's ends round. For "river 0 100 200 100 40" the centre (56, 88)
                        // gives t = 0.28 and a distance of 12, within the half width of 20, so it
                        // is water. Equal end points give a round pond.
                        double t = len2 > 0 ? ((px - x1) * (x2 - x1) + (py - y1) * (y2 - y1)) / len2 : 0;
                        t = std::max(0.0, std::min(1.0, t));
                        const double ex = x1 + t * (x2 - x1) - px, ey = y1 + t * (y2 - y1) - py;
                        return ex * ex + ey * ey <= half * half;
                    },
                    [&](size_t i) { m.kind[i] = MapDesc::Water; });
        } else if (cmd != "ground") {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "assetgen: %s:%d: bad map line\n", path.c_str(), line);
            return false;
        }
    }
    if (m.kind.empty() || m.tileW <= 0) return usage("a map description needs its map and tiles lines") == 0;
    return true;
}

// The grid file: int32 w and h in 64-pixel units, then one bit per cell, rows of whole bytes.
bool writeBarrier(const std::string& path, const MapDesc& m, bool alphaGrid) {
    std::vector<uint8_t> f;
    put32(f, uint32_t(m.w / 64));
    put32(f, uint32_t(m.h / 64));
    // Rounds up to whole bytes. A map 192 wide has 12 cells and takes 2 bytes per row, with the
    // last four bits left at 0.
    const size_t stride = size_t(m.cols() + 7) / 8;
    for (int r = 0; r < m.rows(); ++r) {
        std::vector<uint8_t> row(stride, 0);
        for (int c = 0; c < m.cols(); ++c) {
            const size_t i = size_t(r) * m.cols() + c;
            // Walls and water block, ground and path do not. The other grid takes the canopy marks
            // instead.
            const bool set = alphaGrid ? m.alpha[i] != 0 : (m.kind[i] == MapDesc::Wall || m.kind[i] == MapDesc::Water);
            // The leftmost cell is the highest bit: cell 10 is bit 0x20 of byte 1.
            if (set) row[size_t(c) / 8] |= uint8_t(0x80 >> (c % 8));
        }
        f.insert(f.end(), row.begin(), row.end());
    }
    return writeBytes(path, f.data(), f.size());
}

void mapPixel(const MapDesc& m, int x, int y, uint8_t* out) {
    const int c = std::min(x / 16, m.cols() - 1), r = std::min(y / 16, m.rows() - 1);
    const size_t i = size_t(r) * m.cols() + c;
    // Depends on the cell only, so all its pixels share one shade, tiles agree where they meet and
    // a new run gives the same picture.
    const uint32_t hash = uint32_t(c) * 73856093u ^ uint32_t(r) * 19349663u;
    int rgb[3];
    const int lx = x % 16, ly = y % 16;
    switch (m.kind[i]) {
    case MapDesc::Wall: {
        // Joints at rows 0 and 8, with the upright one at the left edge in the upper half and in
        // the middle in the lower half, so the bricks are staggered.
        const bool mortar = ly == 0 || ly == 8 || lx == ((ly < 8) ? 0 : 8);
        const int v = mortar ? 0x50 : 0x86 + int(hash % 12);
        rgb[0] = v; rgb[1] = v - 6; rgb[2] = v - 14;
        break;
    }
    case MapDesc::Water: {
        // Uses map coordinates rather than those inside the cell, so the waves run on across cells
        // and tiles.
        const int wave = int(12 * std::sin((x + 2 * y) * 0.15));
        rgb[0] = 0x34 + wave / 2; rgb[1] = 0x6A + wave; rgb[2] = 0xB0 + wave;
        break;
    }
    case MapDesc::Path:
        rgb[0] = 0xB0 + int(hash % 10); rgb[1] = 0x94 + int(hash % 10); rgb[2] = 0x66;
        break;
    default:
        // Shifts the ground colour by -8 to 7 per cell.
        for (int k = 0; k < 3; ++k) rgb[k] = m.ground[k] + int(hash % 16) - 8;
    }
    if (m.alpha[i]) {  // canopy: darker green over whatever lies below
        rgb[0] = rgb[0] / 3 + 0x18; rgb[1] = rgb[1] / 3 + 0x48; rgb[2] = rgb[2] / 3 + 0x14;
    }
    // A bright ground colour can pass 255 once its shade is added, so the value is held before it
    // is narrowed to a byte.
    for (int k = 0; k < 3; ++k) out[k] = uint8_t(std::max(0, std::min(255, rgb[k])));
}

int cmdMap(const Args& a) {
    if (a.size() < 2) return usage("map OUTROOT DESC");
    MapDesc m;
    if (!readMapDesc(a[1], m)) return 1;
    const std::string dir = a[0] + "/Map/" + std::to_string(m.res) + "/";
    if (!writeBarrier(dir + "Barrier.bar", m, false) || !writeBarrier(dir + "alphabar.bar", m, true)) return 1;
    // Tiles numbered from 1 row by row, two digits at least, as the map view table builds them.
    const int tcols = (m.w + m.tileW - 1) / m.tileW, trows = (m.h + m.tileH - 1) / m.tileH;
    // One buffer serves all tiles, as each of them overwrites every pixel of it.
    std::vector<uint8_t> px(size_t(m.tileW) * m.tileH * 3);
    for (int j = 0; j < trows; ++j)
        for (int i = 0; i < tcols; ++i) {
            // Tiles always have their full size. Where the last ones reach past the map, the edge
            // pixel is repeated: a map 640 wide with tiles of 256 has three columns, and the third
            // repeats from column 640 on.
            for (int y = 0; y < m.tileH; ++y)
                for (int x = 0; x < m.tileW; ++x)
                    mapPixel(m, std::min(i * m.tileW + x, m.w - 1), std::min(j * m.tileH + y, m.h - 1),
                             &px[(size_t(y) * m.tileW + x) * 3]);
            char name[32];
            // With three columns the first tile of the second row is 3 * 1 + 0 + 1, "tile_04.jpg".
            std::snprintf(name, sizeof name, "tile_%02d.jpg", tcols * j + i + 1);
            if (!writeJpeg(dir + name, m.tileW, m.tileH, px.data(), 85)) return 1;
        }
    // The big map's picture: the same ground at one eighth, one sample per 8 x 8 block.
    const int mw = std::max(1, m.w / 8), mh = std::max(1, m.h / 8);
    // Dividing by 8 and sampling at offset 4 takes the pixel in the middle of each block.
    std::vector<uint8_t> mini(size_t(mw) * mh * 3);
    for (int y = 0; y < mh; ++y)
        for (int x = 0; x < mw; ++x)
            mapPixel(m, std::min(x * 8 + 4, m.w - 1), std::min(y * 8 + 4, m.h - 1), &mini[(size_t(y) * mw + x) * 3]);
    return writeJpeg(dir + "minmap.jpg", mw, mh, mini.data(), 85) ? 0 : 1;
}

// Declared early because the two need each other: batchFile calls run for each line, and run
// starts a batch.
int run(const std::string& cmd, Args args, const std::string& outDir);

// A sheet of pictures already drawn: the PNG files named (or every one) below OUTDIR/DIR, in name order, packed in
// rows into one texture beside the sheet; each frame is named by its file's path below
// OUTDIR, so a sheet of "ui/item" holds the frames "ui/item/1001.png" and so on.
int cmdPack(const Args& a, const std::string& outDir) {
    if (a.size() < 2 || !endsWith(a[0], ".plist")) return usage("pack OUT.plist DIR [FILE...]");
    std::vector<std::string> files;
    // run() has put the output folder in front of the first argument only, so DIR still needs it.
    // outDir is empty or ends in a slash.
    const std::string dir = outDir + a[1];
    // A std::function, because the lambda has to call itself for folders below. A folder that
    // cannot be opened adds nothing, and the check for an empty list reports it if nothing else
    // was found.
    std::function<void(const std::string&)> walk = [&](const std::string& d) {
        DIR* h = ::opendir(d.c_str());
        if (!h) return;
        for (dirent* e; (e = ::readdir(h));) {
            const std::string n = e->d_name;
            if (n == "." || n == "..") continue;
            struct stat st;
            const std::string path = d + "/" + n;
            if (::stat(path.c_str(), &st) != 0) continue;
            if (S_ISDIR(st.st_mode)) walk(path);
            else if (endsWith(n, ".png")) files.push_back(path);
        }
        ::closedir(h);
    };
    if (a.size() > 2)
        for (size_t i = 2; i < a.size(); ++i) files.push_back(dir + "/" + a[i]);
    else
        walk(dir);
    // readdir gives no fixed order, and sorting makes the packing the same on each run.
    std::sort(files.begin(), files.end());
    if (files.empty()) return usage(("pack: no pictures below " + dir).c_str());
    // Keeps the loaded picture together with its place, because the sheet's height is known only
    // after all have been placed.
    struct Placed { std::string name; std::unique_ptr<engine::Image> img; int x = 0, y = 0; };
    std::vector<Placed> placed;
    const int kWidth = 1024;
    int x = 0, y = 0, rowH = 0;
    for (const std::string& f : files) {
        Placed p;
        p.img = engine::Image::loadFile(f);
        if (!p.img) return usage(("pack: unreadable " + f).c_str());
        // Starts a new row below the tallest picture of this one when the next does not fit. Three
        // pictures 400 wide make two rows, as the third would reach 1200.
        if (x + p.img->width() > kWidth) { x = 0; y += rowH; rowH = 0; }
        p.x = x; p.y = y;
        x += p.img->width();
        rowH = std::max(rowH, p.img->height());
        // Takes off the output folder, which each path begins with, so frame names do not depend
        // on where the output lies.
        p.name = f.substr(outDir.size());
        placed.push_back(std::move(p));
    }
    const int h = y + rowH;
    std::vector<uint8_t> px(size_t(kWidth) * h * 4, 0);
    std::string body;
    for (const Placed& p : placed) {
        const std::vector<uint8_t> rgba = p.img->toRGBA();
        // Row by row, since the rows of the picture and those of the sheet differ in length.
        for (int r = 0; r < p.img->height(); ++r)
            std::memcpy(&px[(size_t(p.y + r) * kWidth + p.x) * 4], &rgba[size_t(r) * p.img->width() * 4],
                        size_t(p.img->width()) * 4);
        Frame fr;
        fr.name = p.name;
        fr.x = p.x; fr.y = p.y; fr.w = fr.sw = p.img->width(); fr.h = fr.sh = p.img->height();
        body += frameXml(fr);
    }
    const std::string png = a[0].substr(0, a[0].size() - 6) + ".png";
    makeParents(png);
    if (!engine::Image::writePNG(png, kWidth, h, px.data())) return 1;
    return writeSheet(a[0], png.substr(png.rfind('/') + 1), kWidth, h, body) ? 0 : 1;
}

// A file made twice keeps only its last picture: the earlier line's user would draw another
// size or colour than the one it was written for. Made files are counted across includes.
struct MadeAt {
    // Where an output was first made, for the message about the second one.
    std::string manifest;
    int line = 0;
};
using Made = std::map<std::string, MadeAt>;

// Plays one manifest and stops at the first line that fails. Included files come back here with
// the same record, so it holds for the whole batch.
int batchFile(const std::string& manifest, const std::string& outDir, Made& made) {
    std::ifstream in(manifest);
    if (!in) return usage(("manifest unreadable: " + manifest).c_str());
    int line = 0;
    for (std::string text; std::getline(in, text);) {
        ++line;
        // Words are split at white space and there is no quoting, so runs of blanks in a text
        // count as one separator.
        std::stringstream ss(text);
        Args words;
        for (std::string w; ss >> w;) words.push_back(w);
        if (words.empty() || words[0][0] == '#') continue;
        std::string cmd = words[0];
        words.erase(words.begin());
        const std::string at = manifest + ":" + std::to_string(line);
        if (cmd == "include" && words.size() == 1) {
            // Another manifest beside this one.
            const size_t slash = manifest.rfind('/');
            // Includes are looked up beside the manifest that names them, not in the current
            // folder.
            const std::string dir = slash == std::string::npos ? "" : manifest.substr(0, slash + 1);
            if (batchFile(dir + words[0], outDir, made) != 0) return 1;
            continue;
        }
        if (!words.empty()) {
            // The key is the path as written in the manifest. emplace leaves an existing entry
            // alone, so on a clash it hands back the first place for the message.
            const auto first = made.emplace(words[0], MadeAt{manifest, line});
            if (!first.second) {
                const MadeAt& was = first.first->second;
                const std::string where = was.manifest == manifest ? "line " + std::to_string(was.line)
                                                                    : was.manifest + ":" + std::to_string(was.line);
                std::fprintf(stderr, "assetgen: %s makes %s again (first at %s)\n", at.c_str(), words[0].c_str(),
                             where.c_str());
                return 1;
            }
        }
        // A batch inside a manifest is refused; "include" does that work and shares the record of
        // made files. The slash is added here because run() puts outDir and path together as they
        // are.
        if (cmd == "batch" || run(cmd, words, outDir + "/") != 0) {
            std::fprintf(stderr, "assetgen: %s failed\n", at.c_str());
            return 1;
        }
    }
    return 0;
}

int cmdBatch(const Args& a) {
    if (a.size() < 2) return usage("batch MANIFEST OUTDIR");
    Made made;
    return batchFile(a[0], a[1], made);
}

int run(const std::string& cmd, Args args, const std::string& outDir) {
    // Only the first argument is placed below the output folder. Other paths, such as a map's
    // description, are used as written.
    if (!args.empty()) args[0] = outDir + args[0];
    if (cmd == "png") return cmdPng(args);
    if (cmd == "jpeg") return cmdJpeg(args);
    if (cmd == "pvr") return cmdPvr(args);
    if (cmd == "sheet") return cmdSheet(args);
    if (cmd == "fnt") return cmdFnt(args);
    if (cmd == "particle") return cmdParticle(args);
    if (cmd == "wav") return cmdWav(args);
    if (cmd == "figure") return cmdFigure(args);
    if (cmd == "effect") return cmdEffect(args);
    if (cmd == "numsheet") return cmdNumSheet(args);
    if (cmd == "spot") return cmdSpot(args);
    if (cmd == "map") return cmdMap(args);
    if (cmd == "batch") return cmdBatch(args);
    if (cmd == "pack") return cmdPack(args, outDir);
    // uiart::run sets this when it knows the command. Its result counts only then, so an unknown
    // name can be told from a command that failed.
    bool drawn = false;
    const int rc = uiart::run(cmd, args, drawn);
    if (drawn) return rc;
    return usage("unknown command");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return usage("png|jpeg|pvr|sheet|fnt|particle|wav|effect|numsheet|spot|figure|map|batch|"
                     "panel|plate|label|tab|glyph|icon|slot|bar|text ...");
    // Skips the program and command names; with no further arguments the list is empty and each
    // command checks its own count.
    Args args(argv + 2, argv + argc);
    // The empty output folder leaves paths as typed. The result becomes the exit status: 0 for
    // success, 1 for a failure on the way, 2 for bad arguments.
    return run(argv[1], args, "");
}
