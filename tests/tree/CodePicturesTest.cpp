// Every picture the client's code and tables name exists in its resource tree: each
// picture literal of src/ (a name without a folder is looked up below "ui/", as the views
// do), each picture a format string builds with the values the tables or the code give it,
// and each picture value of the tables under cfg/. A format the check does not know fails
// until its values are written down here. The other way round, every picture the tree draws
// below ui/ is named by the code, a table or a form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ResourceTreeCheck.h"
#include "SourceLexer.h"
#include "core/TextConvert.h"
#include "core/xnExtstr.h"
#include "data/GameActivityCfg.h"
#include "data/MentoringCfg.h"
#include "data/VipConfig.h"
#include "engine/resources/Image.h"
#include "support/ClientResTree.h"
#include "support/ReadWholeFile.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "windows/activity/WarRankMenu.h"
#include "windows/activity/WarRankPosMenu.h"

namespace {

namespace fs = std::filesystem;

bool isPicture(const std::string& s) {
    for (const char* ext : {".png", ".jpg", ".plist", ".pvr.ccz"}) {
        const size_t n = std::strlen(ext);
        if (s.size() > n && s.compare(s.size() - n, n, ext) == 0) return true;
    }
    return false;
}

// The path a name takes: below "ui/" unless it begins with a folder of the tree's root.
std::string treePath(const std::string& name) {
    for (const char* root : {"ui/", "icon/", "other/", "skin/", "effect/", "Map/", "Sound/"})
        if (name.compare(0, std::strlen(root), root) == 0) return name;
    return "ui/" + name;
}

std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; i++) v.push_back(i);
    return v;
}

// The integers one key takes over the sections of a table that give it.
std::vector<int> tableInts(const char* file, const char* key) {
    std::set<int> seen;
    xnExtstr* r = xnExtstr::Import(file);
    if (!r) return {};
    for (int s = 0; r->SetSection(s); s++)
        if (const char* v = r->ReadString(key, nullptr)) seen.insert(std::atoi(v));
    r->Free();
    return std::vector<int>(seen.begin(), seen.end());
}

// The numbered sections of a table (records keyed by their section name).
std::vector<int> tableSections(const char* file) {
    std::set<int> seen;
    xnExtstr* r = xnExtstr::Import(file);
    if (!r) return {};
    for (int s = 0; r->SetSection(s); s++)
        if (r->szSection && std::atoi(r->szSection) > 0) seen.insert(std::atoi(r->szSection));
    r->Free();
    return std::vector<int>(seen.begin(), seen.end());
}

std::vector<std::string> expand(const char* format, const std::vector<int>& values) {
    std::vector<std::string> out;
    char buf[256];
    for (int v : values) {
        std::snprintf(buf, sizeof buf, format, v);
        out.push_back(buf);
    }
    return out;
}

// Frames of sheets, named by their sheet's own folders: the sheets are checked where they
// are named, the frames by the suites that show them.
const char* const kFrameFormats[] = {"%s/%d.png", "%sfh.png", "%s%d.png", "ui/face/%d/%d.png", "item1/%d.png",
                                     "item3/%d.png", "effect/%d/%d/%d.png", "effect/%dx/%d.png", "effect/%d/%d.png",
                                     "effect/%d.plist", "skin/%d/%s/%d/%d.png", "skin/%d/%sex/%d/%d.png",
                                     "skin/%d/%d.plist", "skin/%d/%d.pvr.ccz", "skin/%d/1.plist",
                                     "Map/%d/tile_%02d.jpg", "Map/%d/minmap.jpg"};

bool frameFormat(const std::string& f) {
    for (const char* k : kFrameFormats)
        if (f == k) return true;
    return false;
}

// The names each format of the code builds, by the values it is given.
std::map<std::string, std::function<std::vector<std::string>(const std::string&)>> formats() {
    auto values = [](std::vector<int> v) { return [v](const std::string& f) { return expand(f.c_str(), v); }; };
    auto table = [](const char* file, const char* key) {
        return [=](const std::string& f) { return expand(f.c_str(), tableInts(file, key)); };
    };
    auto sections = [](const char* file) {
        return [=](const std::string& f) { return expand(f.c_str(), tableSections(file)); };
    };
    auto none = [](const std::string&) { return std::vector<std::string>{}; };
    std::map<std::string, std::function<std::vector<std::string>(const std::string&)>> m;
    m["item/%d.png"] = table("cfg/itemcfg.txt", "spr");
    m["skill/%d.png"] = table("cfg/SkillConfig.txt", "ico");
    m["fuckskill/%d.png"] = table("cfg/SkillConfig.txt", "ico");
    m["state/%d.png"] = table("cfg/StateConfig.txt", "icon");
    m["map/%d.png"] = table("cfg/mapcopycfg.txt", "ico");
    m["activity/%d.png"] = table("cfg/bossinfo.txt", "icon");
    m["head/%d.png"] = table("cfg/skincfg.ini", "head");
    m["MB_CHENGJIUDIAN%d.png"] = table("cfg/AchievementCfg.txt", "point");
    m["icon/face/%d/1.plist"] = m["face/%d/1.png"] = m["ui/face/%d/1.png"] = sections("cfg/FaceConfig.txt");
    m["MB_PZ%d.png"] = values(range(1, 7));
    m["MB_ZHIYE%d.png"] = m["MB_ZY%d.png"] = m["MB_MAN%d.png"] = m["MB_WOMAN%d.png"] = values(range(1, 4));
    m["MB_S_MAN%d.png"] = values(range(1, 8));
    m["MB_DT%d.png"] = values(range(1, 10));
    m["MB_DT0%d.png"] = values(range(0, 3));
    m["MB_DX%d.png"] = m["MB_WK%d.png"] = values(range(0, 9));
    m["MB_DITU%d.png"] = values(range(1, 5));
    m["TB_MAP%d.png"] = values(range(1, 4));
    m["MB_GOU%d.png"] = values(range(1, 2));
    m["VIP%d.png"] = m["ui/VIP%d.png"] = values(range(1, 12));
    m["BT_VIP%d.png"] = values(range(0, 10));
    m["MB_LV%d.png"] = values(range(0, 10));
    m["MB_VIP%d.png"] = m["ZB_VIP%d.png"] = values(range(1, 10));
    m["DB_ZAIXIAN%d.png"] = values(range(1, 10));
    m["MB_FB_RLT%d.png"] = values(range(0, 3));
    m["MB_SANXIAO%d.png"] = m["ui/MB_SANXIAO%d.png"] = values(range(1, 10));
    m["MB_JJC%d.png"] = values(range(1, 9));
    m["MB_XIANGZI%d.png"] = values({1, 2, 3, 4, 11, 12, 13, 14});
    m["X_QU%d.png"] = values(range(0, 19));
    m["MB_QU%d.png"] = values(range(1, 16));
    m["ui/LOADING%d.jpg"] = values(range(1, 4));
    m["other/weather%d.plist"] = values({1, 2, 3, 4, 5, 11, 12});
    m["other/%s/%d.png"] = [](const std::string&) {
        std::vector<std::string> v;
        for (int n = 1; n <= 9; n++) v.push_back("other/9spr2/" + std::to_string(n) + ".png");
        return v;
    };
    // The months of the sign-in calendar the test world's clock reaches.
    m["%04d%02d.png"] = [](const std::string&) {
        std::vector<std::string> v;
        char buf[16];
        for (int y = 2026; y <= 2028; y++)
            for (int mo = 1; mo <= 12; mo++) {
                std::snprintf(buf, sizeof buf, "%04d%02d.png", y, mo);
                v.push_back(buf);
            }
        return v;
    };
    for (const char* f : kFrameFormats) m[f] = none;
    return m;
}

struct Named {
    std::string name, where;
};

std::vector<Named> codeLiterals(const fs::path& root) {
    std::vector<Named> out;
    for (const auto& e : fs::recursive_directory_iterator(root / "src")) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::vector<tree::Literal> literals;
        std::vector<tree::Comment> comments;
        tree::lex(ReadWholeFile(e.path()), literals, comments);
        for (const tree::Literal& l : literals)
            if (isPicture(l.bytes))
                out.push_back({l.bytes, fs::relative(e.path(), root).string() + ":" + std::to_string(l.line)});
    }
    return out;
}

// Every picture value of the tables under cfg/ and of the archive's own settings files,
// with the table, section and key that name it.
std::vector<Named> tablePictures() {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(fs::path(DUSKMERE_ASSETS) / "cfg"))
        files.push_back("cfg/" + e.path().filename().string());
    for (const auto& e : fs::directory_iterator(fs::path(DUSKMERE_ASSETS)))
        if (e.is_regular_file() && e.path().extension() == ".ini") files.push_back(e.path().filename().string());
    std::vector<Named> out;
    for (const std::string& file : files) {
        xnExtstr* r = xnExtstr::Import(file.c_str());
        if (!r) continue;
        for (int s = 0; r->SetSection(s); s++)
            for (int k = 0; k < r->nKeyCnt; k++) {
                const char* v = r->ReadString(k, nullptr);
                if (v && isPicture(v))
                    out.push_back({treePath(v), file + " [" + r->szSection + "] " + r->GetKey(k, "")});
            }
        r->Free();
    }
    return out;
}

class CodePictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pics = new tree::PictureIndex({DUSKMERE_GENERATED_RES, DUSKMERE_ASSETS}); }
    static void TearDownTestSuite() {
        delete pics;
        pics = nullptr;
    }
    static tree::PictureIndex* pics;
    ClientResTree res;
};
tree::PictureIndex* CodePictures::pics = nullptr;

std::string lines(const std::vector<std::string>& problems) {
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    return std::to_string(problems.size()) + " problems:\n" + all;
}

} // namespace

TEST_F(CodePictures, EveryPictureTheCodeNamesExists) {
    const auto known = formats();
    std::vector<std::string> problems;
    for (const Named& n : codeLiterals(DUSKMERE_SOURCE_ROOT)) {
        if (n.name.find('%') == std::string::npos) {
            if (n.name[0] == '.') continue;  // an extension the code compares names with
            if (!pics->Find(treePath(n.name)))
                problems.push_back(n.where + ": " + treePath(n.name) + " is missing");
            continue;
        }
        const auto f = known.find(n.name);
        if (f == known.end()) {
            problems.push_back(n.where + ": the format \"" + n.name + "\" is not known here: write down its values");
            continue;
        }
        const std::vector<std::string> names = f->second(n.name);
        if (names.empty() && !frameFormat(n.name))
            problems.push_back(n.where + ": the format \"" + n.name + "\" takes no value: check where its values come from");
        for (const std::string& name : names)
            if (!pics->Find(treePath(name))) problems.push_back(n.where + ": " + treePath(name) + " is missing");
    }
    std::sort(problems.begin(), problems.end());
    problems.erase(std::unique(problems.begin(), problems.end()), problems.end());
    EXPECT_TRUE(problems.empty()) << lines(problems);
}

TEST_F(CodePictures, EveryPictureTheTablesNameExists) {
    std::vector<std::string> problems;
    for (const Named& n : tablePictures())
        if (!pics->Find(n.name)) problems.push_back(n.where + ": " + n.name + " is missing");
    EXPECT_TRUE(problems.empty()) << lines(problems);
}

// A picture below ui/ that no form, code or table names is one the archive carries for
// nothing: it goes from the tree's manifest.
TEST_F(CodePictures, EveryPictureTheTreeDrawsIsNamed) {
    std::set<std::string> named;
    const auto known = formats();
    for (const Named& n : codeLiterals(DUSKMERE_SOURCE_ROOT)) {
        if (n.name.find('%') == std::string::npos) {
            named.insert(treePath(n.name));
            continue;
        }
        const auto f = known.find(n.name);
        if (f == known.end()) continue;  // the test above names it
        for (const std::string& name : f->second(n.name)) named.insert(treePath(name));
    }
    for (const Named& n : tablePictures()) named.insert(n.name);
    // Names the code puts together without a format of their own: the intro's pictures and
    // the manor's plots, growing and ripe, by their seeds' skins.
    for (int i = 1; i <= 4; i++) named.insert("ui/YD" + std::to_string(i) + ".jpg");
    for (int skin : tableInts("cfg/itemcfg.txt", "skin"))
        for (const char* stage : {"cz", "cs"})
            named.insert("ui/farm/" + std::string(stage) + "/" + std::to_string(skin) + ".png");
    const tree::FormTree forms("ui/Interface.IFP");
    ASSERT_TRUE(forms.Loaded());
    for (const DForm* f : forms.Forms()) {
        if (f->szSprName && f->szSprName[0]) named.insert(std::string("ui/") + f->szSprName);
        for (int i = 0; i < f->pListComp->nCount; i++) {
            const DComponent* c = static_cast<const DComponent*>(f->pListComp->pItems[i]);
            if (c->szSprName && c->szSprName[0]) named.insert(tree::ViewPath(c, c->szSprName));
        }
    }
    std::vector<std::string> problems;
    const fs::path drawn(DUSKMERE_GENERATED_RES);
    for (const auto& e : fs::recursive_directory_iterator(drawn / "ui")) {
        const std::string rel = fs::relative(e.path(), drawn).generic_string();
        if (e.is_regular_file() && isPicture(rel) && !named.count(rel)) problems.push_back(rel + " is named by nothing");
    }
    std::sort(problems.begin(), problems.end());
    EXPECT_TRUE(problems.empty()) << lines(problems);
}

// A button's picture (named "BT_" in the tree) that the code puts on a button says what the
// button does: it shows its text, a glyph or an icon. A picture the code switches with none
// (`on ? "BT_X.png" : ""`) marks a choice instead of facing a button.
TEST_F(CodePictures, TheButtonPicturesTheCodeNamesSayWhatTheyDo) {
    std::vector<std::string> problems;
    int buttons = 0;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(DUSKMERE_SOURCE_ROOT) / "src")) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        const std::string text = ReadWholeFile(e.path());
        std::vector<tree::Literal> literals;
        std::vector<tree::Comment> comments;
        tree::lex(text, literals, comments);
        for (const tree::Literal& l : literals) {
            if (l.bytes.compare(0, 3, "BT_") != 0 || !isPicture(l.bytes) || l.bytes.find('%') != std::string::npos) continue;
            const std::string after = text.substr(l.end, 8);
            if (std::regex_search(after, std::regex("^\\s*:\\s*\"\""))) continue;
            ++buttons;
            const tree::Picture* pic = pics->Find(treePath(l.bytes));
            if (!pic) continue;  // the missing pictures' own check names it
            const std::string& c = pic->content;
            if (c.compare(0, 6, "label:") != 0 && c.compare(0, 6, "glyph:") != 0 && c.compare(0, 5, "icon:") != 0)
                problems.push_back(fs::relative(e.path(), DUSKMERE_SOURCE_ROOT).string() + ":" + std::to_string(l.line) +
                                   ": " + l.bytes + " shows " + (c.empty() ? "nothing it says" : c));
        }
    }
    EXPECT_GT(buttons, 0);
    std::sort(problems.begin(), problems.end());
    EXPECT_TRUE(problems.empty()) << lines(problems);
}

// A picture the code lays around a component (an extra picture at a negative offset, drawn
// over it) is a selection frame: where the component lies, inside the frame's band, it lets
// what it marks be seen.
TEST_F(CodePictures, TheFramesTheCodeLaysAroundAComponentLeaveItToBeSeen) {
    const std::regex call("SetAddSprByTag\\(([^;]*?)\\);");
    const std::regex picture("\"([^\"%]+\\.png)\"");
    std::vector<std::string> problems;
    int frames = 0;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(DUSKMERE_SOURCE_ROOT) / "src")) {
        if (!e.is_regular_file() || e.path().extension() != ".cpp") continue;
        const std::string text = ReadWholeFile(e.path());
        for (auto m = std::sregex_iterator(text.begin(), text.end(), call); m != std::sregex_iterator(); ++m) {
            std::vector<std::string> args;
            std::stringstream in((*m)[1].str());
            for (std::string arg; std::getline(in, arg, ',');) args.push_back(arg);
            if (args.size() != 7) continue;
            const long x = std::strtol(args[1].c_str(), nullptr, 10), y = std::strtol(args[2].c_str(), nullptr, 10);
            const long z = std::strtol(args[6].c_str(), nullptr, 10);
            if (x >= 0 || y >= 0 || z < 0) continue;
            for (auto p = std::sregex_iterator(args[0].begin(), args[0].end(), picture); p != std::sregex_iterator(); ++p) {
                const std::string name = treePath((*p)[1].str());
                std::unique_ptr<engine::Image> img;
                for (const char* root : {DUSKMERE_GENERATED_RES, DUSKMERE_ASSETS})
                    if (!img && fs::is_regular_file(fs::path(root) / name)) img = engine::Image::loadFile((fs::path(root) / name).string());
                if (!img) {
                    problems.push_back(name + " cannot be read");
                    continue;
                }
                ++frames;
                int covered = 0;
                for (int py = int(-y); py < img->height() + int(y); ++py)
                    for (int px = int(-x); px < img->width() + int(x); ++px) {
                        uint8_t rgba[4];
                        if (img->pixelRGBA(px, py, rgba) && rgba[3] > 32) ++covered;
                    }
                if (covered) problems.push_back(name + " covers " + std::to_string(covered) + " pixels of what it frames");
            }
        }
    }
    EXPECT_GT(frames, 0);
    std::sort(problems.begin(), problems.end());
    problems.erase(std::unique(problems.begin(), problems.end()), problems.end());
    EXPECT_TRUE(problems.empty()) << lines(problems);
}

// The level-up gifts' rows show their levels by picture (a row's picture by its number), so
// the picture of each row says the level the table gives that row.
TEST_F(CodePictures, TheLevelGiftRowsShowTheLevelsOfTheTable) {
    xnExtstr* r = xnExtstr::Import("cfg/GameAwardCfg.txt");
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->SetSection("\xc9\xfd\xbc\xb6"));  // 升级
    const int rows = std::atoi(r->ReadString("cnt", "0"));
    EXPECT_GT(rows, 0);
    for (int row = 1; row <= rows; row++) {
        const std::string level = r->ReadString(("lv" + std::to_string(row)).c_str(), "");
        const tree::Picture* pic = pics->Find("ui/DB_ZAIXIAN" + std::to_string(row) + ".png");
        ASSERT_TRUE(pic) << row;
        EXPECT_EQ(pic->content, "icon:gift:" + level + "\xe7\xba\xa7") << row;  // 级
    }
    r->Free();
}

// The wheel's cumulative gifts and the couple awards open at thresholds of their tables: the
// caption above each claim button says its threshold, and every claim button has its gift.
TEST_F(CodePictures, TheClaimButtonsOfTheThresholdGiftsSayTheirThresholds) {
    const tree::FormTree forms("ui/Interface.IFP");
    ASSERT_TRUE(forms.Loaded());
    auto form = [&](const char* name) -> const DForm* {
        for (const DForm* f : forms.Forms())
            if (std::strcmp(f->szName, name) == 0) return f;
        return nullptr;
    };
    auto caption = [](const DForm* f, const std::string& name) -> std::string {
        for (int i = 0; f && i < f->pListComp->nCount; i++) {
            const DComponent* c = static_cast<const DComponent*>(f->pListComp->pItems[i]);
            if (name == c->szName) return c->szCaption ? IConvConvert_GBKToUTF8(c->szCaption) : "";
        }
        return "(none)";
    };
    TurntableCfg wheel;  // current while the test runs
    wheel.LoadFile("cfg/Turntablecfg.txt");
    MarrySkillCfg couple;
    couple.LoadFile("cfg/MarrySkillCfg.txt");
    const DForm* spins = form("leijicishu");
    const DForm* awards = form("jiehun8");
    ASSERT_TRUE(spins && awards);
    ASSERT_EQ(wheel.pGiftList->nCount, 5);
    ASSERT_EQ(couple.pGiftList->nCount, 5);
    for (int n = 1; n <= 5; n++) {
        const int count = static_cast<TurntableGift*>(wheel.pGiftList->pItems[n - 1])->nCount;
        EXPECT_EQ(caption(spins, "c" + std::to_string(n)), "\xe7\xb4\xaf\xe8\xae\xa1" + std::to_string(count) + "\xe6\xac\xa1")
            << n;  // 累计 次
        const int need = static_cast<MarryGiftInfo*>(couple.pGiftList->pItems[n - 1])->nNeed;
        EXPECT_EQ(caption(awards, "c" + std::to_string(n)), "\xe4\xba\xb2\xe5\xaf\x86" + std::to_string(need)) << n;  // 亲密
    }
}

// The arena's rank prizes are pictures, one a band of ranks from the first on, the last open
// above: each says what its ranks earn by the arena's own award score.
TEST_F(CodePictures, TheArenaPrizeRowsSayWhatTheirRanksEarn) {
    const std::regex row("label:\xe7\xac\xac(\\d+)(?:-(\\d+))?\xe5\x90\x8d(\xe4\xbb\xa5\xe5\x90\x8e)?"  // 第 名 以后
                         "\\|\xe5\x8f\xaf\xe5\xbe\x97\xe7\xa7\xaf\xe5\x88\x86 (\\d+)(?:~(\\d+))?");  // 可得积分
    int next = 1;
    for (int i = 1; i <= WarRankPosMenu::kParts; i++) {
        const tree::Picture* pic = pics->Find("ui/MB_JJC" + std::to_string(i) + ".png");
        ASSERT_TRUE(pic) << i;
        std::smatch m;
        ASSERT_TRUE(std::regex_match(pic->content, m, row)) << i << ": " << pic->content;
        const bool open = m[3].matched;
        const int from = std::stoi(m[1]) + (open ? 1 : 0), to = m[2].matched ? std::stoi(m[2]) : from;
        EXPECT_EQ(from, next) << i;
        EXPECT_EQ(open, i == WarRankPosMenu::kParts) << i;
        const int least = WarRankMenu::GetAwardScore(open ? 1 << 30 : to), most = WarRankMenu::GetAwardScore(from);
        EXPECT_EQ(std::stoi(m[4]), least) << i;
        if (least == most)
            EXPECT_FALSE(m[5].matched) << i;
        else
            EXPECT_EQ(m[5].matched ? std::stoi(m[5]) : -1, most) << i;
        next = to + 1;
    }
}

// The VIP window's pages are pictures, one a level: each says what the table gives its level,
// the description's lines first, then the automatic play it opens and its free card flips.
TEST_F(CodePictures, TheVipPagesSayWhatTheTableGivesEachLevel) {
    VipConfig vip;  // current while the test runs
    vip.LoadFile("cfg/VipConfig.txt");
    ASSERT_GT(vip.GetMaxLvl(), 0);
    for (int lv = 1; lv <= vip.GetMaxLvl(); lv++) {
        const VipInfoObj* info = vip.GetObjByLv(lv);
        ASSERT_TRUE(info) << lv;
        std::string want = "label:VIP" + std::to_string(lv) + "\xe7\x89\xb9\xe6\x9d\x83";  // 特权
        for (const std::string& line : info->desc) want += std::string("|") + IConvConvert_GBKToUTF8(line.c_str());
        if (info->autoBuy) want += "|\xe6\x8c\x82\xe6\x9c\xba\xe8\x87\xaa\xe5\x8a\xa8\xe8\xb4\xad\xe4\xb9\xb0\xe8\x8d\xaf\xe5\x93\x81";  // 挂机自动购买药品
        if (info->autoRepair) want += "|\xe6\x8c\x82\xe6\x9c\xba\xe8\x87\xaa\xe5\x8a\xa8\xe4\xbf\xae\xe7\x90\x86\xe8\xa3\x85\xe5\xa4\x87";  // 挂机自动修理装备
        if (info->autoSkill) want += "|\xe6\x8c\x82\xe6\x9c\xba\xe8\x87\xaa\xe5\x8a\xa8\xe9\x87\x8a\xe6\x94\xbe\xe6\x8a\x80\xe8\x83\xbd";  // 挂机自动释放技能
        if (info->freeCards > 0)  // 副本免费翻牌%d次
            want += "|\xe5\x89\xaf\xe6\x9c\xac\xe5\x85\x8d\xe8\xb4\xb9\xe7\xbf\xbb\xe7\x89\x8c" + std::to_string(info->freeCards) +
                    "\xe6\xac\xa1";
        const tree::Picture* pic = pics->Find("ui/MB_VIP" + std::to_string(lv) + ".png");
        ASSERT_TRUE(pic) << lv;
        EXPECT_EQ(pic->content, want) << lv;
    }
}
