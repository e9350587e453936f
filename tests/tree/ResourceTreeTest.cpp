// The client's own resource tree as a player meets it: every form of ui/Interface.IFP with
// its components, against the pictures the build drew (DUSKMERE_GENERATED_RES) and the
// files of assets/res. A form lies on the screen and holds its components; its background
// is as large as the form; touchable components do not overlap unless a component's "Over"
// note names the one it is meant to lie on (wholly inside it and of a higher Order, so it is
// drawn over it and takes the touches there); every button says what it does, by its
// caption or by a picture drawn with its text, a glyph or an icon (or an item slot that its
// window fills), unless a "Holder=1" note says it only holds what its window plays in it;
// a button's picture is the button's size; every picture a form names exists.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ResourceTreeCheck.h"
#include "engine/base/FileUtils.h"
#include "engine/resources/Image.h"
#include "support/ClientResTree.h"
#include "support/TempDir.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"

namespace {

std::string lines(const std::vector<std::string>& problems) {
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    return std::to_string(problems.size()) + " problems:\n" + all;
}

// The client's tree, read once for the tests below.
class ClientTree : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ClientResTree res;
        pics = new tree::PictureIndex({DUSKMERE_GENERATED_RES, DUSKMERE_ASSETS});
        forms = new tree::FormTree("ui/Interface.IFP");
    }
    static void TearDownTestSuite() {
        delete forms;
        delete pics;
        forms = nullptr;
        pics = nullptr;
    }
    static tree::PictureIndex* pics;
    static tree::FormTree* forms;
};
tree::PictureIndex* ClientTree::pics = nullptr;
tree::FormTree* ClientTree::forms = nullptr;

// A small tree of its own with one fault of each kind beside sound forms.
class TreeCheckFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto* fu = engine::FileUtils::getInstance();
        m_root = fu->getResourceRoot();
        m_packaged = fu->getPackagedRoot();
        fu->setResourceRoot(dir.path());
        fu->setPackagedRoot(dir.path());
    }
    void TearDown() override {
        auto* fu = engine::FileUtils::getInstance();
        fu->setResourceRoot(m_root);
        fu->setPackagedRoot(m_packaged);
    }
    // A picture of that size, saying what it shows when content is not empty.
    void Picture(const std::string& name, int w, int h, const std::string& content = "") {
        std::vector<uint8_t> px(size_t(w) * h * 4, 200);
        const std::string path = dir.file("ui/" + name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(engine::Image::writePNG(path, w, h, px.data()));
        if (content.empty()) return;
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string body = std::string("tEXt") + "Content" + '\0' + content;
        std::string chunk;
        for (int i = 3; i >= 0; --i) chunk += char((body.size() - 4) >> (8 * i));
        chunk += body;
        const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
        for (int i = 3; i >= 0; --i) chunk += char(crc >> (8 * i));
        bytes.insert(bytes.size() - 12, chunk);
        std::ofstream(path, std::ios::binary) << bytes;
    }
    void Forms(const std::string& text) {
        std::filesystem::create_directories(dir.file("ui"));
        std::ofstream(dir.file("ui/Interface.IFP"), std::ios::binary) << text;
    }

    TempDir dir;

private:
    std::string m_root, m_packaged;
};

} // namespace

TEST_F(ClientTree, EveryPictureTheFormsNameExists) {
    ASSERT_TRUE(forms->Loaded());
    const std::vector<std::string> problems = tree::MissingPictures(*forms, *pics);
    EXPECT_TRUE(problems.empty()) << lines(problems);
}

TEST_F(ClientTree, EveryFormLiesOnTheScreenAndHoldsItsComponents) {
    const std::vector<std::string> problems = tree::OutsideFormOrScreen(*forms, *pics);
    EXPECT_TRUE(problems.empty()) << lines(problems);
}

TEST_F(ClientTree, TouchableComponentsDoNotOverlapUnlessOneLiesOnTheOther) {
    const std::vector<std::string> problems = tree::OverlappingTouches(*forms);
    EXPECT_TRUE(problems.empty()) << lines(problems);
}

TEST_F(ClientTree, EveryButtonSaysWhatItDoes) {
    const std::vector<std::string> problems = tree::SilentButtons(*forms, *pics);
    EXPECT_TRUE(problems.empty()) << lines(problems);
}

TEST_F(ClientTree, ButtonsAndBackgroundsHaveTheirPicturesSize) {
    const std::vector<std::string> problems = tree::MisfitPictures(*forms, *pics);
    EXPECT_TRUE(problems.empty()) << lines(problems);
}

static DForm* FormNamed(const tree::FormTree& t, const std::string& name) {
    for (DForm* f : t.Forms())
        if (name == f->szName) return f;
    return nullptr;
}

static std::unique_ptr<engine::Image> DrawnPicture(const std::string& path) {
    for (const char* root : {DUSKMERE_GENERATED_RES, DUSKMERE_ASSETS}) {
        const std::filesystem::path file = std::filesystem::path(root) / path;
        if (std::filesystem::is_regular_file(file)) return engine::Image::loadFile(file.string());
    }
    return nullptr;
}

// The code marks the chosen pet or mount head and the chosen skill book or mount food with
// "MB_XZ1.png" laid 15 pixels beyond the bottom-left corner of the picture the cell shows (a
// view's extra pictures sit from its picture's corner): the mark is centred on every head and
// item icon only when each is 30 pixels smaller than the mark. The book cells scroll in a page
// that cuts what lies out of it, so there the mark, about the icon centred in its cell, lies
// inside the page.
TEST_F(ClientTree, TheChosenMarkIsCentredOnTheHeadsAndIconsAndShowsWholeInItsPage) {
    constexpr int kBeyond = 15;
    const tree::Picture* mark = pics->Find("ui/MB_XZ1.png");
    const std::unique_ptr<engine::Image> art = DrawnPicture("ui/MB_XZ1.png");
    ASSERT_TRUE(mark && art);
    std::vector<std::string> problems;
    int marked = 0;
    for (const char* folder : {"ui/head", "ui/item"})
        for (const char* root : {DUSKMERE_GENERATED_RES, DUSKMERE_ASSETS}) {
            const std::filesystem::path dir = std::filesystem::path(root) / folder;
            if (!std::filesystem::is_directory(dir)) continue;
            for (const auto& e : std::filesystem::directory_iterator(dir)) {
                if (e.path().extension() != ".png") continue;
                const std::string name = std::string(folder) + "/" + e.path().filename().string();
                const tree::Picture* p = pics->Find(name);
                if (!p) continue;
                ++marked;
                if (p->width + 2 * kBeyond != mark->width || p->height + 2 * kBeyond != mark->height)
                    problems.push_back(name + " is " + std::to_string(p->width) + " x " + std::to_string(p->height) +
                                       ": the " + std::to_string(mark->width) + " x " + std::to_string(mark->height) +
                                       " chosen mark lies off its centre");
            }
        }
    EXPECT_GT(marked, 2);
    // The mark's drawn part, from its picture's corner.
    int left = art->width(), top = art->height(), right = -1, bottom = -1;
    for (int y = 0; y < art->height(); y++)
        for (int x = 0; x < art->width(); x++) {
            uint8_t rgba[4];
            if (!art->pixelRGBA(x, y, rgba) || rgba[3] <= 32) continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    ASSERT_GE(right, left);
    DForm* books = FormNamed(*forms, "cwskil2");
    DComponent* page = books ? books->GetComponent("qq") : nullptr;
    ASSERT_TRUE(page);
    const int iconW = mark->width - 2 * kBeyond, iconH = mark->height - 2 * kBeyond;
    for (int i = 1; i <= 10; i++) {
        const std::string name = "sk" + std::to_string(i);
        const DComponent* c = books->GetComponent(name.c_str());
        if (!c) {
            problems.push_back("form cwskil2, " + name + " is missing");
            continue;
        }
        const int x = c->nX + (c->nW - iconW) / 2 - kBeyond, y = c->nY + (c->nH - iconH) / 2 - kBeyond;
        if (x + left < page->nX || y + top < page->nY || x + right >= page->nX + page->nW || y + bottom >= page->nY + page->nH)
            problems.push_back("form cwskil2, " + name + ": its chosen mark reaches out of the page qq, which cuts it");
    }
    EXPECT_TRUE(problems.empty()) << lines(problems);
}

// Pictures the code switches onto a form's buttons are shown at their natural size, so each is
// drawn at its button's.
TEST_F(ClientTree, ThePicturesTheCodeSwitchesOntoAButtonAreItsSize) {
    struct Switched {
        const char* form;
        const char* button;
        std::vector<std::string> pictures;
    };
    const Switched switched[] = {
        {"huoyuetip", "no", {"BT_ZB_XIULI2.png", "BT_HY_QUEDING.png"}},  // with and without a destination
        {"huoyue", "lq", {"BT_LINGQU234.png", "BT_LINGQU234_H.png"}},    // a reward to claim, or none
    };
    std::vector<std::string> problems;
    for (const Switched& s : switched) {
        DForm* f = FormNamed(*forms, s.form);
        const DComponent* c = f ? f->GetComponent(s.button) : nullptr;
        if (!c) {
            problems.push_back(std::string("form ") + s.form + ", " + s.button + " is missing");
            continue;
        }
        for (const std::string& name : s.pictures) {
            const tree::Picture* p = pics->Find("ui/" + name);
            if (!p) problems.push_back(name + " is missing");
            else if (p->width != c->nW || p->height != c->nH)
                problems.push_back(std::string("form ") + s.form + ", " + s.button + ": " + name + " is " +
                                   std::to_string(p->width) + " x " + std::to_string(p->height) + ", the button " +
                                   std::to_string(c->nW) + " x " + std::to_string(c->nH));
        }
    }
    EXPECT_TRUE(problems.empty()) << lines(problems);
}

// The help's topics and its answers open together as one window: side by side, of one height,
// meeting without a gap.
TEST_F(ClientTree, TheHelpsTwoPanelsMeet) {
    const DForm* topics = FormNamed(*forms, "bangzhu");
    const DForm* answers = FormNamed(*forms, "bangzhu2");
    ASSERT_TRUE(topics && answers);
    EXPECT_EQ(topics->nPosX + topics->nWidth, answers->nPosX);
    EXPECT_EQ(topics->nPosY, answers->nPosY);
    EXPECT_EQ(topics->nHeight, answers->nHeight);
}

TEST_F(TreeCheckFixture, EachRuleNamesTheFormAndTheComponentAtFault) {
    Picture("BK.png", 200, 100, "panel");
    Picture("BK_SMALL.png", 100, 50, "panel");
    Picture("OK.png", 60, 30, "label:OK");
    Picture("PLATE.png", 60, 30, "plate");
    Picture("FLAT.png", 60, 30);
    Picture("X.png", 20, 20, "glyph:close");
    Forms("[INTERFACE_good]\nsprName=BK.png\nPosition=10,10\nSize=200,100\n"
          "[COMPONENT_good_ok]\ntype=1\nsprName=OK.png\nPosition=10,10\nSize=60,30\n"
          "[COMPONENT_good_cell]\ntype=1\nsprName=PLATE.png\nPosition=100,10\nSize=60,30\nCaption=go\n"
          "[COMPONENT_good_close]\ntype=1\nsprName=X.png\nPosition=120,15\nSize=20,20\nOrder=2\nOver=cell\n"
          "[COMPONENT_good_label]\ntype=2\nPosition=0,60\nSize=200,40\n"
          "[INTERFACE_bad]\nsprName=BK_SMALL.png\nPosition=900,600\nSize=200,100\n"
          "[COMPONENT_bad_gone]\ntype=2\nsprName=GONE.png\nPosition=0,0\nSize=10,10\n"
          "[COMPONENT_bad_empty]\ntype=2\nsprName=\nPosition=0,0\nSize=10,10\n"
          "[COMPONENT_bad_out]\ntype=2\nPosition=150,80\nSize=60,30\n"
          "[COMPONENT_bad_a]\ntype=1\nsprName=OK.png\nPosition=0,20\nSize=60,30\n"
          "[COMPONENT_bad_b]\ntype=1\nsprName=OK.png\nPosition=50,20\nSize=60,30\n"
          "[COMPONENT_bad_mute]\ntype=1\nPosition=0,60\nSize=20,20\n"
          "[COMPONENT_bad_flat]\ntype=1\nsprName=FLAT.png\nPosition=130,0\nSize=60,30\n"
          "[COMPONENT_bad_plain]\ntype=1\nsprName=PLATE.png\nPosition=130,60\nSize=50,30\nOrder=1\n"
          "[COMPONENT_bad_onto]\ntype=1\nsprName=X.png\nPosition=120,50\nSize=20,20\nOver=plain\n"
          "[COMPONENT_bad_fx]\ntype=1\nPosition=100,0\nSize=20,20\nHolder=1\n"
          "[COMPONENT_bad_held]\ntype=2\nPosition=100,30\nSize=20,20\nHolder=1\n");
    tree::PictureIndex pics({dir.path()});
    tree::FormTree forms("ui/Interface.IFP");
    ASSERT_TRUE(forms.Loaded());

    EXPECT_EQ(tree::MissingPictures(forms, pics),
              (std::vector<std::string>{"form bad, gone: its picture ui/GONE.png is missing",
                                        "form bad, empty: names an empty picture"}));
    EXPECT_EQ(tree::OutsideFormOrScreen(forms, pics),
              (std::vector<std::string>{"form bad at (900, 600) 200 x 100 lies off the 960 x 640 screen",
                                        "form bad, out at (150, 80) 60 x 30 lies outside its form of 200 x 100"}));
    EXPECT_EQ(tree::OverlappingTouches(forms),
              (std::vector<std::string>{"form bad, onto: is noted to lie on plain but does not lie wholly inside it",
                                        "form bad: a at (0, 20) 60 x 30 and b at (50, 20) 60 x 30 overlap"}));
    EXPECT_EQ(tree::SilentButtons(forms, pics),
              (std::vector<std::string>{"form bad, mute: a button with neither a caption nor a picture",
                                        "form bad, flat: a button without a caption whose picture FLAT.png shows no text, glyph or icon",
                                        "form bad, plain: a button without a caption whose picture PLATE.png shows no text, glyph or icon (plate)",
                                        "form bad, held: noted as a holder, but only a button with nothing of its own is one"}));
    EXPECT_EQ(tree::MisfitPictures(forms, pics),
              (std::vector<std::string>{"form bad: its background BK_SMALL.png is 100 x 50, the form 200 x 100",
                                        "form bad, plain: its picture PLATE.png is 60 x 30, the button 50 x 30"}));
}

TEST_F(TreeCheckFixture, ANoteNeedsAHigherOrderAndATouchableComponentBelow) {
    Picture("OK.png", 60, 30, "label:OK");
    Picture("X.png", 20, 20, "glyph:close");
    Forms("[INTERFACE_f]\nPosition=0,0\nSize=200,100\n"
          "[COMPONENT_f_cell]\ntype=1\nsprName=OK.png\nPosition=10,10\nSize=60,30\nOrder=3\n"
          "[COMPONENT_f_x]\ntype=1\nsprName=X.png\nPosition=20,15\nSize=20,20\nOrder=3\nOver=cell\n"
          "[COMPONENT_f_text]\ntype=2\nPosition=100,10\nSize=60,30\n"
          "[COMPONENT_f_y]\ntype=1\nsprName=X.png\nPosition=110,15\nSize=20,20\nOver=text\n");
    tree::PictureIndex pics({dir.path()});
    tree::FormTree forms("ui/Interface.IFP");
    EXPECT_EQ(tree::OverlappingTouches(forms),
              (std::vector<std::string>{
                  "form f, x: lies on cell but its Order 3 is not above 3, so it neither shows nor takes touches there",
                  "form f, y: lies on text by its note, but only touchable components need one"}));
}
