#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The test server's persistent world: accounts and roles in one SQLite file under the data
// folder, kept across restarts. Every statement is prepared with bound parameters; texts
// are stored as the GBK bytes the client sends. Passwords are kept only as salted PBKDF2
// hashes. Safe to call from the line servers' threads.
class TestStore {
public:
    struct Account {
        int64_t id = 0;
        std::string name;
        int areaLock = -1;   // -1 any area, 0 areas 1 to 10, 1 areas above 10
        bool banned = false;
        std::string backKey;
    };
    struct Role {
        uint32_t id = 0;
        int64_t accountId = 0;
        int line = 0;        // line index the role lives on
        std::string name;    // GBK
        uint8_t level = 1;
        uint8_t job = 1;
        uint8_t country = 1;
        uint8_t sex = 0;
    };
    // Where a role was last kept in the world.
    struct Place {
        int map = 0;
        int x = 0, y = 0;
    };
    enum class Login { Ok, NoAccount, WrongPassword, Banned };
    // A guild of the guild group and its members (roles or the world's own figures).
    struct Guild {
        uint32_t id = 0;
        std::string name;    // GBK
        uint8_t level = 1;
        uint32_t resource = 0;
        uint8_t research = 0;
        std::string notice;  // GBK
        uint8_t country = 1;
    };
    struct GuildMember {
        uint32_t roleId = 0;
        uint32_t guildId = 0;
        std::string name;    // GBK
        uint8_t level = 1;
        uint8_t job = 1;
        uint8_t duty = 0;    // 0 member to 3 leader
        int32_t contribute = 0;
        std::string skills;  // the five guild skill levels, one byte each
    };

    static constexpr const char* kFileName = "testserver.db";
    static constexpr uint32_t kFirstRoleId = 10001;

    TestStore() = default;
    ~TestStore();
    TestStore(const TestStore&) = delete;
    TestStore& operator=(const TestStore&) = delete;

    // Opens (creating when missing) the store file in the folder and its schema; false with
    // a message on stderr when it cannot.
    bool Open(const std::string& folder);
    void Close();

    // False when the name is taken (or the store failed).
    bool CreateAccount(const std::string& name, const std::string& password, int areaLock = -1,
                       const std::string& backKey = "");
    Login CheckLogin(const std::string& name, const std::string& password, Account* out = nullptr);
    bool FindAccount(const std::string& name, Account* out);
    // Replaces the password hash (token accounts get a fresh password per token login).
    bool SetPassword(int64_t accountId, const std::string& password);
    bool SetBackKey(int64_t accountId, const std::string& backKey);
    bool SetAreaLock(int64_t accountId, int areaLock);
    bool SetBanned(int64_t accountId, bool banned);

    // Roles of an account on one line, oldest first.
    std::vector<Role> ListRoles(int64_t accountId, int line);
    // Adds a role; its id is filled in. False when the name is taken.
    bool AddRole(Role& role);
    // Removes the role when it belongs to the account.
    bool DeleteRole(int64_t accountId, uint32_t roleId);
    bool FindRole(uint32_t roleId, Role* out);
    // The role's level (1 to 255), as the keeper of a world sets it; false without the role.
    bool SetRoleLevel(uint32_t roleId, int level);
    // The role's country (1 or 2), as the keeper moves it; false without the role.
    bool SetRoleCountry(uint32_t roleId, int country);
    // The role's job (1 to 4), as the keeper fixes it; false without the role.
    bool SetRoleJob(uint32_t roleId, int job);
    // The role's new name, in the guild's member list too; false without the role or when
    // another role has the name.
    bool RenameRole(uint32_t roleId, const std::string& name);
    // The role's map and position; false when none was kept (a new role).
    bool SavePlace(uint32_t roleId, const Place& place);
    bool FindPlace(uint32_t roleId, Place* out);
    // The role's honour, from which the client derives its titles; false when none was kept
    // (a role that has not entered since the store kept honour).
    bool SaveHonour(uint32_t roleId, uint32_t honour);
    bool FindHonour(uint32_t roleId, uint32_t* out);

    // The notice of a line (0 = every line), lines separated by '|'; "" = none.
    std::string Notice(int line);
    bool SetNotice(int line, const std::string& text);

    // Guilds (their own source file). AddGuild fills the id; false when the name is taken.
    bool AddGuild(Guild& guild);
    bool SaveGuild(const Guild& guild);
    bool FindGuild(uint32_t id, Guild* out);
    std::vector<Guild> ListGuilds();
    // Its members and applications go with it.
    bool DeleteGuild(uint32_t id);
    // Adds or replaces the member by role id (a role is in one guild at most).
    bool SaveMember(const GuildMember& member);
    bool FindMember(uint32_t roleId, GuildMember* out);
    std::vector<GuildMember> ListMembers(uint32_t guildId);
    bool RemoveMember(uint32_t roleId);
    // Applications: the applicant's record with the guild applied to.
    bool AddApplication(const GuildMember& applicant);
    bool RemoveApplication(uint32_t roleId, uint32_t guildId);
    std::vector<GuildMember> ListApplications(uint32_t guildId);
    std::vector<uint32_t> AppliedGuilds(uint32_t roleId);

    // Friends, friend requests and mail (TestStoreSocial.cpp). Ids are role ids or the
    // village players' ids; a friendship is kept once per pair with its shared gift word.
    struct Friendship {
        uint32_t other = 0;
        uint32_t gift = 0;
    };
    // Stored mails are numbered from here; the ids below are the system's own mails.
    static constexpr uint32_t kFirstMailId = 1000;
    struct Mail {
        uint32_t id = 0;
        uint32_t to = 0;
        uint32_t fromId = 0;     // 0 = the system, no reply
        std::string fromName;    // GBK
        std::string text;        // GBK
        uint8_t state = 1;       // 1 unread, 5 read, 6 attachments taken
        uint32_t gold = 0;
        int32_t itemBase[2] = {0, 0};
        int32_t itemCount[2] = {0, 0};
        std::vector<int32_t> itemEx[2];  // an attached piece's extension values, empty for none
        uint32_t expire = 0;     // seconds since the epoch
    };
    // True the first time it is asked for a role and a kind of starting data (friends,
    // mentoring), which is given then.
    bool MarkSocialSeeded(uint32_t roleId, int kind);
    // Whether the mark was set, without setting it.
    bool SocialSeeded(uint32_t roleId, int kind);
    bool FindRoleByName(const std::string& name, Role* out);
    // Up to max roles of the line other than the role, newest first.
    std::vector<Role> OtherRoles(uint32_t roleId, int line, size_t max);
    std::vector<Friendship> Friends(uint32_t roleId);
    bool FindFriendship(uint32_t a, uint32_t b, uint32_t* gift);
    bool AddFriendship(uint32_t a, uint32_t b, uint32_t gift);
    bool SetFriendGift(uint32_t a, uint32_t b, uint32_t gift);
    bool RemoveFriendship(uint32_t a, uint32_t b);
    // A request from one player to another; false when it was already waiting.
    bool AddFriendRequest(uint32_t to, uint32_t from);
    std::vector<uint32_t> FriendRequests(uint32_t to);
    bool RemoveFriendRequest(uint32_t to, uint32_t from);
    // Stores a new mail with its attachments and fills in its id.
    bool AddMail(Mail& mail);
    std::vector<Mail> Mails(uint32_t to);
    bool FindMail(uint32_t to, uint32_t id, Mail* out);
    bool SetMailState(uint32_t to, uint32_t id, uint8_t state);
    // Empties the attachments and marks the mail taken.
    bool TakeMail(uint32_t to, uint32_t id);
    bool DeleteMail(uint32_t to, uint32_t id);
    // Mentoring: registered teachers, teacher and student relations with their gift marks,
    // and students' requests to a teacher.
    struct Mentorship {
        int32_t id = 0;
        uint32_t teacher = 0, student = 0;
        uint8_t studentGift = 0, teacherGift = 0;  // 1 = a gift waits for that side
        int32_t value = 0;                          // the teacher's mentoring value
    };
    struct MentorRequest {
        int32_t id = 0;
        uint32_t teacher = 0, student = 0;
    };
    bool SetTeacherRegistered(uint32_t roleId);
    bool IsTeacherRegistered(uint32_t roleId);
    std::vector<uint32_t> RegisteredTeachers(size_t max);
    bool AddMentorship(Mentorship& m);
    bool UpdateMentorship(const Mentorship& m);
    bool RemoveMentorship(int32_t id);
    // Relations where the player is teacher or student, and those of the player's teacher.
    std::vector<Mentorship> Mentorships(uint32_t roleId);
    bool FindMentorship(int32_t id, Mentorship* out);
    bool AddMentorRequest(MentorRequest& r);
    bool RemoveMentorRequest(int32_t id);
    bool FindMentorRequest(int32_t id, MentorRequest* out);
    // Requests to the teacher, and the teachers a student asked.
    std::vector<MentorRequest> MentorRequestsTo(uint32_t teacher);
    std::vector<MentorRequest> MentorRequestsFrom(uint32_t student);

    // A reward flag of a role kept for a period (the month of the monthly ones, 0 for good):
    // 0 when unset or kept for another period, which the next setting replaces.
    uint32_t RewardFlag(uint32_t roleId, uint16_t flag, uint32_t period);
    bool SetRewardFlag(uint32_t roleId, uint16_t flag, uint32_t period, uint32_t value);
    // A role's online time of a day, for the online gifts: the day, the gifts claimed that day
    // and the seconds counted towards the next one. False when none was kept.
    struct OnlineDay {
        uint32_t day = 0;
        uint8_t step = 0;
        uint32_t seconds = 0;
    };
    bool FindOnlineDay(uint32_t roleId, OnlineDay* out);
    bool SaveOnlineDay(uint32_t roleId, const OnlineDay& online);

    // Bags and purses of roles (TestStoreBag.cpp). An item by its index, with its
    // extension values (empty for a plain item).
    struct BagItem {
        int32_t index = 0;
        int32_t base = 0;
        int32_t count = 0;
        int32_t place = 0;
        int32_t pos = 0;
        std::vector<int32_t> ex;
    };
    // The role's stored bag, by index; false when none was stored yet (a new role's bag is
    // still to be dealt), or without the role.
    bool FindBag(uint32_t roleId, std::vector<BagItem>* out);
    // Replaces the role's stored bag at once; false (nothing changed) without the role.
    bool SaveBag(uint32_t roleId, const std::vector<BagItem>& items);
    // The role's gold and diamonds; false when none were stored yet.
    bool FindPurse(uint32_t roleId, uint32_t* gold, uint32_t* diamonds);
    bool SavePurse(uint32_t roleId, uint32_t gold, uint32_t diamonds);
    // The role's bound diamonds (the reward gifts'); false when none were stored yet.
    bool FindBoundDiamonds(uint32_t roleId, uint32_t* amount);
    bool SaveBoundDiamonds(uint32_t roleId, uint32_t amount);
    // The role's life skill (0 none, 1 to 8), its crafting energy and how many life skills it
    // learned so far; false when none was stored yet.
    struct LifeSkill {
        uint8_t skill = 0;
        uint32_t vigor = 0;
        uint32_t learned = 0;
    };
    bool FindLifeSkill(uint32_t roleId, LifeSkill* out);
    bool SaveLifeSkill(uint32_t roleId, const LifeSkill& life);

    // Pets and mounts of roles (TestStorePet.cpp), in the order the role got them. Which pet
    // fights is not kept: a pet is called back when its owner leaves.
    struct Pet {
        uint32_t id = 0;
        std::string name;    // GBK
        int32_t base = 0;
        uint8_t level = 1;
        uint8_t variat = 0;
        int32_t exp = 0;
        int32_t hp = 0;
        int32_t life = 0;
        int32_t strengthen[6] = {0};
        uint16_t skills[6] = {0};
        uint8_t skillLvs[6] = {0};
    };
    struct Horse {
        uint32_t id = 0;
        std::string name;    // GBK
        int32_t base = 0;
        uint8_t level = 1;
        int32_t exp = 0;
        int32_t devour = 0;
        int32_t cult[7] = {0};      // six bonuses, then the potential
        int32_t pending[7] = {0};   // the last cultivation's changes, then its marker
    };
    struct Stable {
        std::vector<Pet> pets;
        std::vector<Horse> horses;
        uint32_t worn = 0;     // the worn mount, 0 none
        uint32_t nextId = 0;   // the last summoned pet's number
        uint8_t mode = 0;      // the last cultivation's mode
    };
    // The role's stored pets and mounts; false when none were stored yet (a new role's are
    // still to be dealt), or without the role.
    bool FindStable(uint32_t roleId, Stable* out);
    // Replaces them at once; false (nothing changed) without the role.
    bool SaveStable(uint32_t roleId, const Stable& stable);

private:
    // A prepared statement, finalised when it goes out of scope.
    class Statement {
    public:
        Statement(sqlite3* db, const char* sql);
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        bool Ok() const { return m_stmt != nullptr; }
        Statement& Bind(int64_t value);
        Statement& BindBlob(const std::string& value);
        // SQLITE_ROW: true; done or error: false.
        bool Step();
        // True when the statement ran to its end.
        bool Run();
        int64_t Int(int column);
        std::string Blob(int column);

    private:
        sqlite3_stmt* m_stmt = nullptr;
        int m_next = 1;
    };

    bool Exec(const char* sql);
    // Extension values as one blob of little-endian int32s, and back.
    static std::string PackValues(const std::vector<int32_t>& values);
    static std::vector<int32_t> UnpackValues(const std::string& blob);
    static std::string HashPassword(const std::string& password, const std::string& salt);
    static std::string NewSalt();
    Role ReadRole(Statement& st);
    static Guild ReadGuild(Statement& st);
    static GuildMember ReadMember(Statement& st);
    static Mail ReadMail(Statement& st);
    static Mentorship ReadMentorship(Statement& st);
    static MentorRequest ReadMentorRequest(Statement& st);
    std::vector<MentorRequest> _mentorRequests(const char* sql, uint32_t who);

    std::mutex m_lock;
    sqlite3* m_db = nullptr;
};
