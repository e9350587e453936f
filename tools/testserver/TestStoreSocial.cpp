// The friends, friend requests and mail of the test server's store.
#include <ctime>
#include <string>
#include <utility>

#include <sqlite3.h>

#include "TestStore.h"

namespace {

// A pair is kept once, the smaller id first.
void order(uint32_t& a, uint32_t& b) {
    // Turns 9 and 4 into 4 and 9. The friendship methods call this on their own by-value
    // parameters, so their callers' variables do not change.
    if (a > b) std::swap(a, b);
}

}  // namespace

// True only for the call that actually adds the row; a repeat is ignored, changes nothing and
// gives false. That lets one call both test and claim the seeding, where SocialSeeded merely
// looks.
bool TestStore::MarkSocialSeeded(uint32_t roleId, int kind) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "INSERT OR IGNORE INTO social_seeds(role, kind) VALUES(?, ?)");
    st.Bind(roleId).Bind(kind);
    return st.Run() && sqlite3_changes(m_db) == 1;
}

bool TestStore::SocialSeeded(uint32_t roleId, int kind) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_db) return false;
    Statement st(m_db, "SELECT 1 FROM social_seeds WHERE role = ? AND kind = ?");
    st.Bind(roleId).Bind(kind);
    return st.Step();
}

// Passes ReadRole the same eight columns in the same order as OtherRoles does, so the two lists
// have to change together.
bool TestStore::FindRoleByName(const std::string& name, Role* out) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "SELECT id, account_id, line, name, level, job, country, sex FROM roles WHERE name = ?");
    st.BindBlob(name);
    if (!st.Step()) return false;
    if (out) *out = ReadRole(st);
    return true;
}

// Lists the most recently created roles of the line, leaving out roleId itself; the id settles
// ties between equal creation times.
std::vector<TestStore::Role> TestStore::OtherRoles(uint32_t roleId, int line, size_t max) {
    std::vector<Role> roles;
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db,
                 "SELECT id, account_id, line, name, level, job, country, sex FROM roles"
                 " WHERE id <> ? AND line = ? ORDER BY created DESC, id DESC LIMIT ?");
    // A negative LIMIT means no limit to SQLite, so the largest 64-bit size_t, which converts to
    // -1, returns every match.
    st.Bind(roleId).Bind(line).Bind(int64_t(max));
    while (st.Step()) roles.push_back(ReadRole(st));
    return roles;
}

std::vector<TestStore::Friendship> TestStore::Friends(uint32_t roleId) {
    std::vector<Friendship> out;
    std::lock_guard<std::mutex> lock(m_lock);
    // Picks the other side of each pair: for a row with low 4 and high 9, role 4 gets 9 and role 9
    // gets 4. The numbered ?1 is used three times but bound once, and ORDER BY 1 sorts by the
    // friend id just chosen.
    Statement st(m_db,
                 "SELECT CASE WHEN low = ?1 THEN high ELSE low END, gift FROM friendships"
                 " WHERE low = ?1 OR high = ?1 ORDER BY 1");
    st.Bind(roleId);
    while (st.Step()) out.push_back(Friendship{uint32_t(st.Int(0)), uint32_t(st.Int(1))});
    return out;
}

// Gives the same answer for (a, b) and (b, a). A null gift asks only whether the two are friends.
bool TestStore::FindFriendship(uint32_t a, uint32_t b, uint32_t* gift) {
    order(a, b);
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "SELECT gift FROM friendships WHERE low = ? AND high = ?");
    st.Bind(a).Bind(b);
    if (!st.Step()) return false;
    if (gift) *gift = uint32_t(st.Int(0));
    return true;
}

// Refuses a role paired with itself. A pair already stored is ignored and reported as false, and
// its gift value stays as it was.
bool TestStore::AddFriendship(uint32_t a, uint32_t b, uint32_t gift) {
    if (a == b) return false;
    order(a, b);
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "INSERT OR IGNORE INTO friendships(low, high, gift) VALUES(?, ?, ?)");
    st.Bind(a).Bind(b).Bind(gift);
    return st.Run() && sqlite3_changes(m_db) == 1;
}

// The gift value belongs to the pair, not to one side, so both friends read what either call
// wrote.
bool TestStore::SetFriendGift(uint32_t a, uint32_t b, uint32_t gift) {
    order(a, b);
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "UPDATE friendships SET gift = ? WHERE low = ? AND high = ?");
    st.Bind(gift).Bind(a).Bind(b);
    return st.Run() && sqlite3_changes(m_db) == 1;
}

bool TestStore::RemoveFriendship(uint32_t a, uint32_t b) {
    order(a, b);
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "DELETE FROM friendships WHERE low = ? AND high = ?");
    st.Bind(a).Bind(b);
    return st.Run() && sqlite3_changes(m_db) == 1;
}

// Requests have a direction, unlike friendships, so the ids are not put in order: a request to 4
// from 9 differs from one to 9 from 4. An ignored repeat gives false and keeps the first creation
// time.
bool TestStore::AddFriendRequest(uint32_t to, uint32_t from) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "INSERT OR IGNORE INTO friend_requests(recipient, sender, created) VALUES(?, ?, ?)");
    st.Bind(to).Bind(from).Bind(int64_t(std::time(nullptr)));
    return st.Run() && sqlite3_changes(m_db) == 1;
}

std::vector<uint32_t> TestStore::FriendRequests(uint32_t to) {
    std::vector<uint32_t> out;
    std::lock_guard<std::mutex> lock(m_lock);
    // Oldest first. Creation times are whole seconds, so sender settles the order of requests made
    // within the same one.
    Statement st(m_db, "SELECT sender FROM friend_requests WHERE recipient = ? ORDER BY created, sender");
    st.Bind(to);
    while (st.Step()) out.push_back(uint32_t(st.Int(0)));
    return out;
}

bool TestStore::RemoveFriendRequest(uint32_t to, uint32_t from) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "DELETE FROM friend_requests WHERE recipient = ? AND sender = ?");
    st.Bind(to).Bind(from);
    return st.Run() && sqlite3_changes(m_db) == 1;
}

namespace {

// A whole SELECT without its condition, which Mails appends. ReadMail reads the columns by
// position, id at 0 through expire at 11.
constexpr const char* kMailColumns =
    "SELECT id, recipient, sender_id, sender_name, text, state, gold, item1, count1, item2, count2, expire FROM mails";

}  // namespace

// Leaves itemEx unset, because those values live in mail_items; Mails adds them afterwards.
TestStore::Mail TestStore::ReadMail(Statement& st) {
    Mail m;
    m.id = uint32_t(st.Int(0));
    m.to = uint32_t(st.Int(1));
    m.fromId = uint32_t(st.Int(2));
    m.fromName = st.Blob(3);
    m.text = st.Blob(4);
    m.state = uint8_t(st.Int(5));
    m.gold = uint32_t(st.Int(6));
    m.itemBase[0] = int32_t(st.Int(7));
    m.itemCount[0] = int32_t(st.Int(8));
    m.itemBase[1] = int32_t(st.Int(9));
    m.itemCount[1] = int32_t(st.Int(10));
    m.expire = uint32_t(st.Int(11));
    return m;
}

// Writes the mail and the extra values of its items in one transaction, so a failed item insert
// takes the mail row back out too. Any id already in mail is ignored, and the new one is stored
// there only on success.
bool TestStore::AddMail(Mail& mail) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_db || !Exec("BEGIN IMMEDIATE")) return false;
    bool ok;
    int64_t id = 0;
    {
        // The new id is one above the highest in the table. On an empty table MAX is NULL and
        // COALESCE falls back to the first bound value, kFirstMailId - 1, so numbering begins at
        // kFirstMailId; with 41 as the highest id, the next is 42.
        Statement st(m_db,
                     "INSERT INTO mails(id, recipient, sender_id, sender_name, text, state, gold, item1, count1, item2,"
                     " count2, expire) VALUES((SELECT COALESCE(MAX(id), ?) + 1 FROM mails), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        st.Bind(int64_t(kFirstMailId) - 1).Bind(mail.to).Bind(mail.fromId).BindBlob(mail.fromName).BindBlob(mail.text).Bind(mail.state).Bind(mail.gold);
        st.Bind(mail.itemBase[0]).Bind(mail.itemCount[0]).Bind(mail.itemBase[1]).Bind(mail.itemCount[1]).Bind(mail.expire);
        ok = st.Run() && sqlite3_changes(m_db) == 1;
        // Taken before the item inserts below, which can change the connection's last row id.
        id = sqlite3_last_insert_rowid(m_db);
    }
    for (int slot = 0; ok && slot < 2; ++slot) {
        // An item without extra values gets no row, and Mails then leaves that slot alone.
        if (mail.itemEx[slot].empty()) continue;
        Statement st(m_db, "INSERT INTO mail_items(mail_id, slot, ex) VALUES(?, ?, ?)");
        st.Bind(id).Bind(slot).BindBlob(PackValues(mail.itemEx[slot]));
        ok = st.Run();
    }
    Exec(ok ? "COMMIT" : "ROLLBACK");
    if (ok) mail.id = uint32_t(id);
    return ok;
}

std::vector<TestStore::Mail> TestStore::Mails(uint32_t to) {
    std::vector<Mail> out;
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, (std::string(kMailColumns) + " WHERE recipient = ? ORDER BY id").c_str());
    st.Bind(to);
    while (st.Step()) out.push_back(ReadMail(st));
    // The first statement has been read to its end by now, so the ids are known and each mail gets
    // its own lookup.
    for (Mail& m : out) {
        Statement ex(m_db, "SELECT slot, ex FROM mail_items WHERE mail_id = ?");
        ex.Bind(m.id);
        while (ex.Step()) {
            const int64_t slot = ex.Int(0);
            // The array has two slots, so a row with another number is passed over instead of
            // being written outside it.
            if (slot >= 0 && slot < 2) m.itemEx[slot] = UnpackValues(ex.Blob(1));
        }
    }
    return out;
}

// Takes no lock because Mails does, and std::mutex must not be locked twice by one thread. Only
// the recipient's own mails are searched, so an id that belongs to someone else gives false. The
// cost is loading that whole mailbox.
bool TestStore::FindMail(uint32_t to, uint32_t id, Mail* out) {
    for (const Mail& m : Mails(to))
        if (m.id == id) {
            if (out) *out = m;
            return true;
        }
    return false;
}

bool TestStore::SetMailState(uint32_t to, uint32_t id, uint8_t state) {
    std::lock_guard<std::mutex> lock(m_lock);
    // Matching the recipient as well as the id keeps a role from changing another role's mail.
    Statement st(m_db, "UPDATE mails SET state = ? WHERE recipient = ? AND id = ?");
    st.Bind(state).Bind(to).Bind(id);
    return st.Run() && sqlite3_changes(m_db) == 1;
}

// Empties a mail without deleting it: gold and both item bases become 0, the state becomes 6, and
// the extra values are removed. The item counts stay, so an item base of 0 is what marks an empty
// slot.
bool TestStore::TakeMail(uint32_t to, uint32_t id) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db,
                 "UPDATE mails SET state = 6, gold = 0, item1 = 0, item2 = 0 WHERE recipient = ? AND id = ?");
    st.Bind(to).Bind(id);
    if (!st.Run() || sqlite3_changes(m_db) != 1) return false;
    Statement items(m_db, "DELETE FROM mail_items WHERE mail_id = ?");
    items.Bind(id);
    // The change count is not checked here, since a mail whose items had no extra values has
    // nothing to delete.
    return items.Run();
}

bool TestStore::DeleteMail(uint32_t to, uint32_t id) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "DELETE FROM mails WHERE recipient = ? AND id = ?");
    st.Bind(to).Bind(id);
    return st.Run() && sqlite3_changes(m_db) == 1;
}

// Registering again also gives true, because an ignored insert is no failure. The first creation
// time is kept, so a repeat does not move the teacher up in RegisteredTeachers.
bool TestStore::SetTeacherRegistered(uint32_t roleId) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "INSERT OR IGNORE INTO mentor_teachers(role, created) VALUES(?, ?)");
    st.Bind(roleId).Bind(int64_t(std::time(nullptr)));
    return st.Run();
}

bool TestStore::IsTeacherRegistered(uint32_t roleId) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "SELECT 1 FROM mentor_teachers WHERE role = ?");
    st.Bind(roleId);
    return st.Step();
}

std::vector<uint32_t> TestStore::RegisteredTeachers(size_t max) {
    std::vector<uint32_t> out;
    std::lock_guard<std::mutex> lock(m_lock);
    // Latest registrations come first, so the limit cuts off the oldest ones.
    Statement st(m_db, "SELECT role FROM mentor_teachers ORDER BY created DESC, role LIMIT ?");
    st.Bind(int64_t(max));
    while (st.Step()) out.push_back(uint32_t(st.Int(0)));
    return out;
}

namespace {

// Mentorships and FindMentorship append their own conditions to this. The order matches the
// indexes in ReadMentorship, id at 0 through value at 5.
constexpr const char* kMentorColumns =
    "SELECT id, teacher, student, student_gift, teacher_gift, value FROM mentorships";

}  // namespace

TestStore::Mentorship TestStore::ReadMentorship(Statement& st) {
    Mentorship m;
    m.id = int32_t(st.Int(0));
    m.teacher = uint32_t(st.Int(1));
    m.student = uint32_t(st.Int(2));
    m.studentGift = uint8_t(st.Int(3));
    m.teacherGift = uint8_t(st.Int(4));
    m.value = int32_t(st.Int(5));
    return m;
}

// Expects id, teacher and student in that order, which is how every query that ends here selects
// them.
TestStore::MentorRequest TestStore::ReadMentorRequest(Statement& st) {
    return MentorRequest{int32_t(st.Int(0)), uint32_t(st.Int(1)), uint32_t(st.Int(2))};
}

bool TestStore::AddMentorship(Mentorship& m) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db,
                 "INSERT OR IGNORE INTO mentorships(teacher, student, student_gift, teacher_gift, value)"
                 " VALUES(?, ?, ?, ?, ?)");
    st.Bind(m.teacher).Bind(m.student).Bind(m.studentGift).Bind(m.teacherGift).Bind(m.value);
    // An ignored insert leaves the last row id as it was, so without the change count m could be
    // given the id of some earlier row.
    if (!st.Run() || sqlite3_changes(m_db) != 1) return false;
    m.id = int32_t(sqlite3_last_insert_rowid(m_db));
    return true;
}

// Only the gifts and the value can change; the teacher and student of a mentorship stay as they
// were inserted.
bool TestStore::UpdateMentorship(const Mentorship& m) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "UPDATE mentorships SET student_gift = ?, teacher_gift = ?, value = ? WHERE id = ?");
    st.Bind(m.studentGift).Bind(m.teacherGift).Bind(m.value).Bind(m.id);
    return st.Run() && sqlite3_changes(m_db) == 1;
}

bool TestStore::RemoveMentorship(int32_t id) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "DELETE FROM mentorships WHERE id = ?");
    st.Bind(id);
    return st.Run() && sqlite3_changes(m_db) == 1;
}

std::vector<TestStore::Mentorship> TestStore::Mentorships(uint32_t roleId) {
    std::vector<Mentorship> out;
    std::lock_guard<std::mutex> lock(m_lock);
    // Besides the role's own rows, the subquery brings in its fellow students. If teacher 2 has
    // students 5 and 6, role 5 gets both rows: its own, and that of 6 through their shared
    // teacher. For a role without a teacher the subquery is empty and adds nothing.
    Statement st(m_db, (std::string(kMentorColumns) +
                        " WHERE teacher = ?1 OR student = ?1"
                        " OR teacher IN (SELECT teacher FROM mentorships WHERE student = ?1) ORDER BY id")
                           .c_str());
    st.Bind(roleId);
    while (st.Step()) out.push_back(ReadMentorship(st));
    return out;
}

bool TestStore::FindMentorship(int32_t id, Mentorship* out) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, (std::string(kMentorColumns) + " WHERE id = ?").c_str());
    st.Bind(id);
    if (!st.Step()) return false;
    if (out) *out = ReadMentorship(st);
    return true;
}

// Sets r.id only when a row was added; a repeated request is ignored, gives false and leaves r
// alone.
bool TestStore::AddMentorRequest(MentorRequest& r) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "INSERT OR IGNORE INTO mentor_requests(teacher, student) VALUES(?, ?)");
    st.Bind(r.teacher).Bind(r.student);
    if (!st.Run() || sqlite3_changes(m_db) != 1) return false;
    r.id = int32_t(sqlite3_last_insert_rowid(m_db));
    return true;
}

bool TestStore::RemoveMentorRequest(int32_t id) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "DELETE FROM mentor_requests WHERE id = ?");
    st.Bind(id);
    return st.Run() && sqlite3_changes(m_db) == 1;
}

bool TestStore::FindMentorRequest(int32_t id, MentorRequest* out) {
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, "SELECT id, teacher, student FROM mentor_requests WHERE id = ?");
    st.Bind(id);
    if (!st.Step()) return false;
    if (out) *out = ReadMentorRequest(st);
    return true;
}

// Shared by the two lookups below, which differ only in the column they filter on. The sql needs
// one placeholder, for who. The lock is taken here, so callers must not hold it.
std::vector<TestStore::MentorRequest> TestStore::_mentorRequests(const char* sql, uint32_t who) {
    std::vector<MentorRequest> out;
    std::lock_guard<std::mutex> lock(m_lock);
    Statement st(m_db, sql);
    st.Bind(who);
    while (st.Step()) out.push_back(ReadMentorRequest(st));
    return out;
}

std::vector<TestStore::MentorRequest> TestStore::MentorRequestsTo(uint32_t teacher) {
    return _mentorRequests("SELECT id, teacher, student FROM mentor_requests WHERE teacher = ? ORDER BY id", teacher);
}

std::vector<TestStore::MentorRequest> TestStore::MentorRequestsFrom(uint32_t student) {
    return _mentorRequests("SELECT id, teacher, student FROM mentor_requests WHERE student = ? ORDER BY id", student);
}
