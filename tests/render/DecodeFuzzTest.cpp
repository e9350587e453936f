/*
 * Feeds damaged copies of the fixture files to the picture, property list and font parsers to show
 * that bad input cannot crash them. Each case reads a good file once and passes 300 mutated copies
 * to the parsers, with log output silenced meanwhile. Whether a copy still parses does not matter.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/resources/Image.h"
#include "engine/resources/PropertyList.h"

namespace {

// Damaged copies of a file: flipped bytes, cuts and inserted junk, from a fixed seed.
std::vector<uint8_t> mutate(const std::vector<uint8_t>& in, std::mt19937& rng) {
    std::vector<uint8_t> out = in;
    switch (rng() % 3) {
    case 0:
        // Flips 1 to 8 bytes. The XOR value lies between 1 and 255, never 0, so each flip does
        // change its byte, though a second flip on the same byte can undo the first.
        for (int k = 0, n = 1 + int(rng() % 8); k < n && !out.empty(); ++k) out[rng() % out.size()] ^= uint8_t(1 + rng() % 255);
        break;
    case 1:
        // The new length runs from 0 to the full size, so empty input and an unchanged copy both
        // occur.
        out.resize(rng() % (out.size() + 1));
        break;
    default:
        // Inserts 1 to 16 copies of one random byte at any position, both ends included, which
        // shifts all later offsets.
        out.insert(out.begin() + long(rng() % (out.size() + 1)), 1 + rng() % 16, uint8_t(rng()));
        break;
    }
    return out;
}

// A failed read fails the test but still returns, and mutate copes with the empty vector that may
// result.
std::vector<uint8_t> fixture(const char* name) {
    std::vector<unsigned char> data;
    EXPECT_TRUE(engine::FileUtils::readFile(std::string(RENDER_FIXTURES) + "/" + name, data)) << name;
    return data;
}

// Discards log lines for as long as it lives, since hundreds of damaged inputs would otherwise
// flood the output.
struct QuietLog {
    QuietLog() { engine::setLogSink([](engine::LogLevel, const std::string&, void*) {}, nullptr); }
    ~QuietLog() { engine::setLogSink(nullptr, nullptr); }
};

} // namespace

// Bounded runs: damaged input must fail or decode, never read out of bounds (the sanitizers
// watch every case).
TEST(DecodeFuzzTest, DamagedPicturesNeverCrash) {
    QuietLog quiet;
    // One generator serves all the files in turn, so a failing copy can only be reproduced by
    // running the loop from its start with the same list.
    std::mt19937 rng(7);
    for (const char* name : {"pic/red.png", "pic/green.jpg", "skin/1003/1.pvr.ccz", "skin/1003/2.pvr.gz", "skin/1003/3.pvr"}) {
        const std::vector<uint8_t> good = fixture(name);
        for (int i = 0; i < 300; ++i) {
            std::vector<uint8_t> bad = mutate(good, rng);
            auto img = engine::Image::decode(bad.data(), bad.size(), name);
            if (img) {
                // The last pixel lies at the far end of the buffer, where dimensions that claim
                // more than was decoded would cause a read past it.
                uint8_t px[4];
                EXPECT_TRUE(img->pixelRGBA(img->width() - 1, img->height() - 1, px));
            }
        }
    }
}

TEST(DecodeFuzzTest, DamagedSheetsAndFontsNeverCrash) {
    QuietLog quiet;
    std::mt19937 rng(11);
    for (const char* name : {"skin/1003/sheet.plist", "other/fire.plist", "ui/futura-48.fnt"}) {
        const std::vector<uint8_t> good = fixture(name);
        for (int i = 0; i < 300; ++i) {
            std::vector<uint8_t> bad = mutate(good, rng);
            std::string error;
            engine::PlistValue value;
            // Every copy goes through both parsers whatever its file type, so each also meets
            // input of the wrong kind.
            engine::PlistValue::parse(reinterpret_cast<const char*>(bad.data()), bad.size(), value, error);
            engine::BMFontConfiguration cfg;
            engine::BMFontConfiguration::parse(std::string(bad.begin(), bad.end()), "ui/", cfg);
        }
    }
}
