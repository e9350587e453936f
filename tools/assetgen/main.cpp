// assetgen: writes placeholder assets.
//   assetgen png OUT W H COLOR [COLOR2 CELL]      solid or checkered RGBA PNG
//   assetgen jpeg OUT W H COLOR [QUALITY]         solid RGB JPEG
//   assetgen pvr OUT W H COLOR [FORMAT [v2|v3]]   PVR texture; OUT ending in .ccz or .gz is wrapped
//   assetgen sheet OUT TEXTURE W H FRAME...       sprite-sheet property list; FRAME is
//        name=x,y,w,h[,offx,offy,srcw,srch[,r]]  or  grid:PREFIX:FW:FH:COLS:ROWS
//   assetgen fnt OUT PAGE SIZE CHARS              bitmap font (.fnt text) and its page PNG
//   assetgen particle OUT [key=value...]          particle property list
//   assetgen wav OUT MS HZ                        16-bit mono tone
//   assetgen batch MANIFEST OUTDIR                one command per line, paths below OUTDIR
// COLOR is RRGGBB or RRGGBBAA in hex. FORMAT: rgba8888 bgra8888 rgb888 rgb565 rgba4444 a8.
#include <sys/stat.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <jpeglib.h>  // needs FILE and size_t first

#include "engine/resources/Container.h"
#include "engine/resources/Image.h"

namespace {

using Args = std::vector<std::string>;

int usage(const char* why) {
    std::fprintf(stderr, "assetgen: %s\n", why);
    return 2;
}

bool parseColor(const std::string& s, uint8_t c[4]) {
    if (s.size() != 6 && s.size() != 8) return false;
    for (char ch : s)
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
    for (size_t i = 0; i < 4; ++i) c[i] = i * 2 < s.size() ? uint8_t(std::stoul(s.substr(i * 2, 2), nullptr, 16)) : 255;
    return true;
}

bool parseInt(const std::string& s, int& v) {
    char* end = nullptr;
    long l = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end) return false;
    v = int(l);
    return true;
}

void makeParents(const std::string& path) {
    for (size_t p = path.find('/', 1); p != std::string::npos; p = path.find('/', p + 1))
        ::mkdir(path.substr(0, p).c_str(), 0755);
}

bool writeBytes(const std::string& path, const void* data, size_t size) {
    makeParents(path);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

bool endsWith(const std::string& s, const char* tail) {
    size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

std::vector<uint8_t> fill(int w, int h, const uint8_t a[4], const uint8_t* b, int cell) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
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
    bool checker = a.size() >= 6 && parseColor(a[4], c2) && parseInt(a[5], cell) && cell > 0;
    std::vector<uint8_t> px = fill(w, h, c, checker ? c2 : nullptr, cell);
    makeParents(a[0]);
    return engine::Image::writePNG(a[0], w, h, px.data()) ? 0 : 1;
}

int cmdJpeg(const Args& a) {
    int w, h, quality = 95;
    uint8_t c[4];
    if (a.size() < 4 || !parseInt(a[1], w) || !parseInt(a[2], h) || w <= 0 || h <= 0 || !parseColor(a[3], c))
        return usage("jpeg OUT W H COLOR [QUALITY]");
    if (a.size() > 4) parseInt(a[4], quality);
    makeParents(a[0]);
    FILE* f = std::fopen(a[0].c_str(), "wb");
    if (!f) return 1;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(w) * 3);
    for (int x = 0; x < w; ++x) std::memcpy(&row[size_t(x) * 3], c, 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(f) == 0 ? 0 : 1;
}

void put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}

int cmdPvr(const Args& a) {
    int w, h;
    uint8_t c[4];
    if (a.size() < 4 || !parseInt(a[1], w) || !parseInt(a[2], h) || w <= 0 || h <= 0 || !parseColor(a[3], c))
        return usage("pvr OUT W H COLOR [FORMAT [v2|v3]]");
    std::string format = a.size() > 4 ? a[4] : "rgba8888";
    bool v2 = a.size() > 5 && a[5] == "v2";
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
    if (premultiply)
        for (int i = 0; i < 3; ++i) c[i] = uint8_t((c[i] * c[3] + 127) / 255);
    if (format == "rgba8888") std::memcpy(px, c, 4);
    else if (format == "bgra8888") { px[0] = c[2]; px[1] = c[1]; px[2] = c[0]; px[3] = c[3]; }
    else if (format == "rgb888") std::memcpy(px, c, 3);
    else if (format == "rgb565") { uint16_t v = uint16_t((c[0] >> 3) << 11 | (c[1] >> 2) << 5 | c[2] >> 3); px[0] = uint8_t(v); px[1] = uint8_t(v >> 8); }
    else if (format == "rgba4444") { uint16_t v = uint16_t((c[0] >> 4) << 12 | (c[1] >> 4) << 8 | (c[2] >> 4) << 4 | c[3] >> 4); px[0] = uint8_t(v); px[1] = uint8_t(v >> 8); }
    else px[0] = c[3];
    std::vector<uint8_t> file;
    size_t dataLen = size_t(w) * h * n;
    if (v2) {
        put32(file, 52); put32(file, uint32_t(h)); put32(file, uint32_t(w)); put32(file, 0);
        put32(file, f->v2type); put32(file, uint32_t(dataLen)); put32(file, uint32_t(n * 8));
        for (int i = 0; i < 4; ++i) put32(file, 0);
        file.insert(file.end(), {'P', 'V', 'R', '!'});
        put32(file, 1);
    } else {
        put32(file, 0x03525650u);
        put32(file, premultiply ? 0x02 : 0);
        uint32_t order = 0, bits = 0;
        for (int i = 0; i < 4; ++i) { order |= uint32_t(uint8_t(f->order[i])) << (8 * i); bits |= uint32_t(f->bits[i]) << (8 * i); }
        put32(file, order); put32(file, bits);
        put32(file, 0); put32(file, 0);  // colour space, channel type
        put32(file, uint32_t(h)); put32(file, uint32_t(w));
        put32(file, 1); put32(file, 1); put32(file, 1); put32(file, 1);  // depth, surfaces, faces, levels
        put32(file, 0);  // metadata size
    }
    for (size_t i = 0; i < size_t(w) * h; ++i) file.insert(file.end(), px, px + n);
    std::vector<uint8_t> out;
    if (endsWith(a[0], ".ccz")) {
        if (!engine::packCcz(file.data(), file.size(), out)) return 1;
    } else if (endsWith(a[0], ".gz")) {
        if (!engine::packGzip(file.data(), file.size(), out)) return 1;
    } else {
        out.swap(file);
    }
    return writeBytes(a[0], out.data(), out.size()) ? 0 : 1;
}

struct Frame {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0, ox = 0, oy = 0, sw = 0, sh = 0;
    bool rotated = false;
};

std::string frameXml(const Frame& f) {
    char buf[512];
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

int cmdSheet(const Args& a) {
    int tw, th;
    if (a.size() < 5 || !parseInt(a[2], tw) || !parseInt(a[3], th)) return usage("sheet OUT TEXTURE W H FRAME...");
    std::string body;
    for (size_t i = 4; i < a.size(); ++i) {
        const std::string& spec = a[i];
        if (spec.compare(0, 5, "grid:") == 0) {
            std::vector<std::string> p;
            std::stringstream ss(spec.substr(5));
            for (std::string part; std::getline(ss, part, ':');) p.push_back(part);
            int fw, fh, cols, rows;
            if (p.size() != 5 || !parseInt(p[1], fw) || !parseInt(p[2], fh) || !parseInt(p[3], cols) || !parseInt(p[4], rows))
                return usage("grid:PREFIX:FW:FH:COLS:ROWS");
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c) {
                    Frame f;
                    f.name = p[0] + std::to_string(r * cols + c) + ".png";
                    f.x = c * fw; f.y = r * fh; f.w = f.sw = fw; f.h = f.sh = fh;
                    body += frameXml(f);
                }
            continue;
        }
        size_t eq = spec.find('=');
        if (eq == std::string::npos) return usage("FRAME is name=x,y,w,h[,offx,offy,srcw,srch[,r]]");
        Frame f;
        f.name = spec.substr(0, eq);
        std::vector<int> v;
        std::stringstream ss(spec.substr(eq + 1));
        for (std::string part; std::getline(ss, part, ',');) {
            int n;
            if (part == "r") { f.rotated = true; continue; }
            if (!parseInt(part, n)) return usage("bad frame number");
            v.push_back(n);
        }
        if (v.size() != 4 && v.size() != 8) return usage("a frame needs 4 or 8 numbers");
        f.x = v[0]; f.y = v[1]; f.w = v[2]; f.h = v[3];
        f.sw = f.w; f.sh = f.h;
        if (v.size() == 8) { f.ox = v[4]; f.oy = v[5]; f.sw = v[6]; f.sh = v[7]; }
        body += frameXml(f);
    }
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n" + body +
        "  </dict>\n  <key>metadata</key>\n  <dict>\n    <key>format</key><integer>2</integer>\n"
        "    <key>textureFileName</key><string>" + a[1] + "</string>\n"
        "    <key>size</key><string>{" + std::to_string(tw) + "," + std::to_string(th) + "}</string>\n"
        "  </dict>\n</dict>\n</plist>\n";
    return writeBytes(a[0], xml.data(), xml.size()) ? 0 : 1;
}

int cmdFnt(const Args& a) {
    int size;
    if (a.size() < 4 || !parseInt(a[2], size) || size < 4) return usage("fnt OUT PAGE SIZE CHARS");
    const std::string& chars = a[3];
    // Glyph i is a white box in its own cell; advance = cell width, so metrics are exact.
    int cw = size / 2 + 2, ch = size, cols = 16;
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
    size_t slash = page.rfind('/');
    std::snprintf(buf, sizeof buf, "page id=0 file=\"%s\"\n", (slash == std::string::npos ? page : page.substr(slash + 1)).c_str());
    fnt += buf;
    std::snprintf(buf, sizeof buf, "chars count=%zu\n", chars.size());
    fnt += buf;
    for (size_t i = 0; i < chars.size(); ++i) {
        int gx = int(i % cols) * cw, gy = int(i / cols) * ch;
        int gw = cw - 2, gh = ch - 2;
        for (int y = gy + 1; y < gy + 1 + gh; ++y)
            for (int x = gx + 1; x < gx + 1 + gw; ++x) std::memset(&px[(size_t(y) * pw + x) * 4], 255, 4);
        std::snprintf(buf, sizeof buf, "char id=%d x=%d y=%d width=%d height=%d xoffset=0 yoffset=1 xadvance=%d page=0 chnl=15\n",
                      int(static_cast<unsigned char>(chars[i])), gx + 1, gy + 1, gw, gh, cw);
        fnt += buf;
    }
    if (!writeBytes(a[0], fnt.data(), fnt.size())) return 1;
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
        v[a[i].substr(0, eq)] = a[i].substr(eq + 1);
    }
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& kv : v) {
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
    uint32_t samples = uint32_t(uint64_t(rate) * ms / 1000);
    std::vector<uint8_t> f;
    f.insert(f.end(), {'R', 'I', 'F', 'F'});
    put32(f, 36 + samples * 2);
    f.insert(f.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(f, 16);
    f.insert(f.end(), {1, 0, 1, 0});  // PCM, mono
    put32(f, rate);
    put32(f, rate * 2);
    f.insert(f.end(), {2, 0, 16, 0});
    f.insert(f.end(), {'d', 'a', 't', 'a'});
    put32(f, samples * 2);
    for (uint32_t i = 0; i < samples; ++i) {
        int16_t s = int16_t(8000 * std::sin(2.0 * M_PI * hz * i / rate));
        f.push_back(uint8_t(s));
        f.push_back(uint8_t(uint16_t(s) >> 8));
    }
    return writeBytes(a[0], f.data(), f.size()) ? 0 : 1;
}

int run(const std::string& cmd, Args args, const std::string& outDir);

int cmdBatch(const Args& a) {
    if (a.size() < 2) return usage("batch MANIFEST OUTDIR");
    std::ifstream in(a[0]);
    if (!in) return usage("manifest unreadable");
    int line = 0;
    for (std::string text; std::getline(in, text);) {
        ++line;
        std::stringstream ss(text);
        Args words;
        for (std::string w; ss >> w;) words.push_back(w);
        if (words.empty() || words[0][0] == '#') continue;
        std::string cmd = words[0];
        words.erase(words.begin());
        if (cmd == "batch" || run(cmd, words, a[1] + "/") != 0) {
            std::fprintf(stderr, "assetgen: %s:%d failed\n", a[0].c_str(), line);
            return 1;
        }
    }
    return 0;
}

int run(const std::string& cmd, Args args, const std::string& outDir) {
    if (!args.empty()) args[0] = outDir + args[0];
    if (cmd == "png") return cmdPng(args);
    if (cmd == "jpeg") return cmdJpeg(args);
    if (cmd == "pvr") return cmdPvr(args);
    if (cmd == "sheet") return cmdSheet(args);
    if (cmd == "fnt") return cmdFnt(args);
    if (cmd == "particle") return cmdParticle(args);
    if (cmd == "wav") return cmdWav(args);
    if (cmd == "batch") return cmdBatch(args);
    return usage("unknown command");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage("png|jpeg|pvr|sheet|fnt|particle|wav|batch ...");
    Args args(argv + 2, argv + argc);
    return run(argv[1], args, "");
}
