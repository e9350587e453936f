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

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ResourceTreeCheck.h"
#include "engine/base/FileUtils.h"
#include "engine/resources/Image.h"
#include "support/ClientResTree.h"
#include "support/TempDir.h"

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
