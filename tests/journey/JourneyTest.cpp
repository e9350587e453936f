#include "JourneyFixture.h"

namespace {

using namespace journey;

TEST_F(JourneyTest, ANewPlayerRegistersCreatesARoleWalksFightsAndComesBack) {
    const std::string first = Play("first");
    ASSERT_FALSE(HasFailure());

    // The server's side: the registration of the account the script typed.
    const auto accountRequests = Requests(0, AP::kGroup, AP::CMD_ACCOUNT);
    ASSERT_FALSE(accountRequests.empty());
    {
        PacketReader r(accountRequests[0].payload.data(), accountRequests[0].payload.size());
        EXPECT_EQ(r.Text(0, AP::kAccountWidth), "walker01");
        EXPECT_EQ(r.U8(36), AP::MODE_REGISTER);
    }
    EXPECT_EQ(world->Store().CheckLogin("walker01", "secret99"), TestStore::Login::Ok);
    TestStore::Account account;
    ASSERT_TRUE(world->Store().FindAccount("walker01", &account));
    // One role created on line 101, with a random name from the dice.
    EXPECT_EQ(Requests(101, AP::kGroup, AP::CMD_CREATE_ROLE).size(), 1u);
    const std::vector<TestStore::Role> roles = world->Store().ListRoles(account.id, 101);
    ASSERT_EQ(roles.size(), 1u);
    EXPECT_FALSE(roles[0].name.empty());
    const TestStore::Role role = roles[0];
    // The creation form's dice pick these: a failure further on may hold for one job only.
    std::printf("journey: the role drawn: job %d, sex %d, country %d\n", int(role.job), int(role.sex),
                int(role.country));

    // In the world no window is open over the HUD.
    EXPECT_EQ(HudAt(first, "walked"), kPlayHud);
    EXPECT_EQ(HudAt(first, "joystick"), kPlayHud);

    // The tap walk: the exact waypoints of the client's path finder from where the figure
    // stood to the tapped map point (the runner logs both), one 101/16 each, in a row.
    std::smatch tap;
    ASSERT_TRUE(std::regex_search(first, tap,
                                  std::regex("touch down at \\(" + std::to_string(kTapX) + ", " + std::to_string(kTapY) +
                                             "\\): map \\((\\d+), (\\d+)\\), the figure at \\((\\d+), (\\d+)\\)[^\\n]*\\n")))
        << first;
    const int toX = std::stoi(tap[1]), toY = std::stoi(tap[2]), fromX = std::stoi(tap[3]), fromY = std::stoi(tap[4]);
    EXPECT_GT(std::abs(toX - fromX) + std::abs(toY - fromY), 300) << "a walk across the map";
    MapBarrier barrier;
    ASSERT_TRUE(barrier.InitMapBarrier("Map/1/Barrier.bar"));
    MapFindPath finder;
    finder.InitBarrier(&barrier);
    xnList* path = xnList::Create();
    ASSERT_TRUE(finder.RequestFindPath(fromX, fromY, toX, toY, path));
    std::vector<std::pair<int, int>> want;
    for (int i = 0; i < path->nCount; ++i) {
        const MapPathPoint* p = static_cast<const MapPathPoint*>(path->pItems[i]);
        want.emplace_back(p->x, p->y);
    }
    MapFindPath::FreePoints(path);
    path->Free();
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(want.back(), std::make_pair(toX, toY));
    std::vector<std::pair<int, int>> moves;
    for (const auto& r : Requests(101, MP::kGroup, MP::CMD_MOVE)) {
        PacketReader reader(r.payload.data(), r.payload.size());
        EXPECT_EQ(r.payload.size(), 4u);
        moves.emplace_back(reader.U16(0), reader.U16(2));
    }
    const auto walk = std::search(moves.begin(), moves.end(), want.begin(), want.end());
    ASSERT_NE(walk, moves.end()) << "the tap walk's moves " << testing::PrintToString(want)
                                 << " are not in the server's requests " << testing::PrintToString(moves);
    EXPECT_EQ(walk, moves.begin()) << "moves before the tap walk";
    // The joystick walked on from the tap walk's end.
    EXPECT_NE(walk + long(want.size()), moves.end()) << "the joystick walk sent no moves of its own";

    // The attack: the wolf the runner touched, again and again until it died, each request
    // naming a monster and its id.
    const std::smatch aim = lastMatch(first, std::regex("sees a hit number over the monster at \\((\\d+), (\\d+)\\)"));
    ASSERT_FALSE(aim.empty()) << first;
    const int ax = std::stoi(aim[1]), ay = std::stoi(aim[2]);
    const auto attacks = Requests(101, MP::kGroup, MP::CMD_ATTACK);
    ASSERT_GE(attacks.size(), 2u);
    uint32_t wolf = 0;
    for (const auto& a : attacks) {
        PacketReader r(a.payload.data(), a.payload.size());
        EXPECT_EQ(a.payload.size(), 7u);
        EXPECT_EQ(r.U8(0), MP::KIND_MONSTER);
        if (!wolf) wolf = r.U32(1);
        EXPECT_EQ(r.U32(1), wolf);
    }
    EXPECT_NE(wolf, 0u);

    // The screens: the login form over the sky, the creation form's figure in front in the
    // body colour of the role's job and sex, the same figure standing where the walk ended
    // (the middle of the screen, where no panel lies), a hit number over the wolf.
    const int skin = 999 + role.job * 2 + (role.sex ? 0 : 1);
    ASSERT_GE(skin, 1001);
    ASSERT_LE(skin, 1008);
    const Rgb body = hex(kBodyColours[skin - 1001]);
    if (auto login = Shot("first", "login")) {
        EXPECT_TRUE(near(pixel(*login, 300, 200), pixel(*login, 650, 200), 4));   // one plate behind the fields
        EXPECT_TRUE(near(pixel(*login, 500, 255), hex(0x0C0E14), 24));            // the empty account field
        EXPECT_FALSE(near(pixel(*login, 300, 200), pixel(*login, 100, 300), 24));  // the form is not the sky
    }
    if (auto create = Shot("first", "create")) {
        EXPECT_GT(countNear(*create, 650, 320, 740, 420, body, 20), 200);
    }
    if (auto before = Shot("first", "before-walk")) {
        EXPECT_GT(countNear(*before, 430, 180, 530, 340, body, 20), 200);
    }
    if (auto walked = Shot("first", "walked")) {
        EXPECT_GT(countNear(*walked, 430, 180, 530, 340, body, 20), 200);
    }
    int numberPixels = 0;
    for (int i = 1; i <= 4; ++i)
        if (auto hit = Shot("first", "hit" + std::to_string(i))) {
            numberPixels += countNear(*hit, ax - 120, ay - 160, ax + 120, ay + 40, hex(0x40F060), 16) +
                            countNear(*hit, ax - 120, ay - 160, ax + 120, ay + 40, hex(0xFFA020), 16);
        }
    EXPECT_GT(numberPixels, 20) << "no hit number near (" << ax << ", " << ay << ")";

    // The gate: one request for the east gate (gate 1 of the gate table), and the wolf
    // valley's ground drawn in its tiles, where the server keeps the role.
    const auto gates = Requests(101, UserData::kGroup, 16);  // 50/16, the gate request
    ASSERT_EQ(gates.size(), 1u);
    {
        PacketReader r(gates[0].payload.data(), gates[0].payload.size());
        EXPECT_EQ(r.U32(0), 1u);
    }
    if (auto valley = Shot("first", "second-map")) {
        EXPECT_GT(gridNear(*valley, hex(kValleyGround), hex(kVillageGround), 16), 24 * 16 / 3);
    }
    if (auto village = Shot("first", "killed")) {
        EXPECT_LT(gridNear(*village, hex(kValleyGround), hex(kVillageGround), 16), 24 * 16 / 10);
    }
    TestStore::Place kept;
    ASSERT_TRUE(world->Store().FindPlace(role.id, &kept));
    EXPECT_EQ(kept.map, 2);

    // The second run: the login with the remembered account, on the remembered line; the
    // role list shows the one role, and it enters without being created again.
    const size_t gatewayRequests = Requests(0, AP::kGroup, AP::CMD_ACCOUNT).size();
    const size_t created = Requests(101, AP::kGroup, AP::CMD_CREATE_ROLE).size();
    const std::string second = Play("second");
    ASSERT_FALSE(HasFailure());
    const auto again = Requests(0, AP::kGroup, AP::CMD_ACCOUNT);
    ASSERT_EQ(again.size(), gatewayRequests + 1);
    {
        PacketReader r(again.back().payload.data(), again.back().payload.size());
        EXPECT_EQ(r.Text(0, AP::kAccountWidth), "walker01");
        EXPECT_EQ(r.U8(36), AP::MODE_LOGIN);
    }
    EXPECT_EQ(Requests(101, AP::kGroup, AP::CMD_CREATE_ROLE).size(), created);
    EXPECT_EQ(FormsAt(second, "role-list"), "xuanjue");
    const auto enters = Requests(101, AP::kGroup, AP::CMD_ENTER_GAME);
    ASSERT_EQ(enters.size(), 2u);
    {
        PacketReader r(enters.back().payload.data(), enters.back().payload.size());
        EXPECT_EQ(r.U32(0), 0u);
        EXPECT_EQ(r.U32(4), role.id);  // the role id follows four bytes of zero
    }
    if (auto login = Shot("second", "login-remembered")) {
        // The account field holds the remembered name: lighter text over the dark field.
        EXPECT_GT(countNear(*login, 400, 235, 600, 275, hex(0xFFFFFF), 40), 30);
    }
    if (auto list = Shot("second", "role-list")) {
        EXPECT_GT(countNear(*list, 0, 0, 959, 639, body, 20), 200);
    }
    if (auto back = Shot("second", "back-in-valley")) {
        EXPECT_GT(gridNear(*back, hex(kValleyGround), hex(kVillageGround), 16), 24 * 16 / 3);
        EXPECT_EQ(HudAt(second, "back-in-valley"), kPlayHud);
    }

    CheckHudStretch();
    CheckSocialStretch();
    if (!HasFailure()) CheckDungeonStretch();
    CheckActivityStretch();
}

} // namespace

