/*
 * Builds the login requests with AccountPacket and compares the resulting bytes with fixed
 * offsets, widths and sizes, so a shifted, overlong or unpadded field fails a test. One group of
 * tests copies each request into Wire and compares whole fields, padding included, with what Field
 * builds. The later layout tests read the packet through PacketReader or as raw bytes instead.
 * Result codes need no packet: they are looked up directly and their texts compared in GBK.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "login/AccountPacket.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "support/GbkText.h"

namespace {

using AP = AccountPacket;

// Header and payload of a built request.
struct Wire {
    // Copies the header and payload out, so a Wire stays valid after the temporary writer it was
    // built from is gone.
    explicit Wire(const PacketWriter& w) : bytes(w.Bytes(), w.Bytes() + w.TotalSize()) {}
    uint8_t group() const { return bytes[8]; }
    uint8_t cmd() const { return bytes[9]; }
    // The low byte comes first: a 382-byte payload is stored as 0x7E, 0x01. The header is not
    // counted.
    size_t size() const { return size_t(bytes[2]) | size_t(bytes[3]) << 8; }
    // Offsets count from the first payload byte and are not checked here, so the layout tests
    // assert the size before they read fields.
    const uint8_t* at(size_t offset) const { return bytes.data() + ZPACKET_HEAD_SIZE + offset; }
    // Returns all `width` bytes, zeros included, so comparing with Field also checks the padding.
    std::string text(size_t offset, size_t width) const {
        return std::string(reinterpret_cast<const char*>(at(offset)), width);
    }
    uint32_t u32(size_t offset) const {
        const uint8_t* p = at(offset);
        // Assembled byte by byte, which makes the result independent of the host's byte order and
        // of alignment.
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    // True when every byte of [from, to) is zero.
    bool zero(size_t from, size_t to) const {
        for (size_t i = from; i < to; ++i)
            if (*at(i) != 0) return false;
        return true;
    }
    std::vector<uint8_t> bytes;
};

// A field of `width` bytes holding `text` and zeros after it.
std::string Field(const std::string& text, size_t width) {
    std::string f = text.substr(0, width);
    f.resize(width, '\0');
    return f;
}

TEST(AccountPacketTest, AccountRequestLayout) {
    const std::string idfa(60, 'i');
    // Each text is longer than its field, so every cut shows: 25 into 20, 20 into 16, 40 into 32
    // and 60 into 50.
    Wire w(AP::Account(std::string(25, 'a').c_str(), std::string(20, 'p').c_str(), AP::MODE_REGISTER,
                       std::string(40, 'd').c_str(), 0x01020304, idfa.c_str()));
    EXPECT_EQ(w.group(), 1);
    EXPECT_EQ(w.cmd(), 32);
    ASSERT_EQ(w.size(), 144u);
    EXPECT_EQ(w.text(0, 20), Field(std::string(19, 'a'), 20));   // width - 1, terminated
    EXPECT_EQ(w.text(20, 16), Field(std::string(15, 'p'), 16));
    EXPECT_EQ(*w.at(36), 2);
    EXPECT_EQ(*w.at(37), 0);
    EXPECT_EQ(w.text(38, 32), Field(std::string(30, 'd'), 32));  // at most 30 bytes of device id
    EXPECT_EQ(w.u32(70), 0x01020304u);
    EXPECT_EQ(w.text(74, 50), std::string(50, 'i'));              // up to the whole field
    EXPECT_TRUE(w.zero(124, 144));
}

TEST(AccountPacketTest, AccountRequestKeepsDoubleByteCharactersWhole) {
    // 19 bytes fit: nine GBK characters (18 bytes), the tenth is not split.
    const std::string name = GbkText("一二三四五六七八九十");
    Wire w(AP::Account(name.c_str(), "pw", 0, "", 0, ""));
    // The name is 20 bytes long; bytes 18 and 19 must both be zero, which shows that no half
    // character was left behind.
    EXPECT_EQ(w.text(0, 20), Field(name.substr(0, 18), 20));
}

TEST(AccountPacketTest, TokenLoginGoesShortUpTo75BytesAndLongFrom76) {
    for (size_t length : {size_t(1), size_t(74), size_t(75)}) {
        SCOPED_TRACE(length);
        const std::string token(length, 't');
        Wire w(AP::TokenLogin(13, 987654, token.c_str(), std::string(31, 'd').c_str(), 9, "idfa"));
        EXPECT_EQ(w.cmd(), 33);
        ASSERT_EQ(w.size(), 207u);
        EXPECT_EQ(*w.at(0), 13);
        EXPECT_EQ(w.text(1, 20), Field("987654", 20));
        // Even the longest token sent this way, 75 bytes, leaves five zeros in the field.
        EXPECT_EQ(w.text(21, 80), Field(token, 80));
        EXPECT_EQ(w.text(101, 32), Field(std::string(30, 'd'), 32));
        EXPECT_EQ(w.u32(133), 9u);
        EXPECT_EQ(w.text(137, 50), Field("idfa", 50));
        EXPECT_TRUE(w.zero(187, 207));
    }
    // 76 is the first length that switches the command; 300 exceeds the long field and is cut to
    // 255.
    for (size_t length : {size_t(76), size_t(255), size_t(300)}) {
        SCOPED_TRACE(length);
        const std::string token(length, 'T');
        Wire w(AP::TokenLogin(13, -5, token.c_str(), "dev", 9, std::string(70, 'i').c_str()));
        EXPECT_EQ(w.cmd(), 23);
        ASSERT_EQ(w.size(), 382u);
        // The account number travels as signed decimal text, not as a binary value.
        EXPECT_EQ(w.text(1, 20), Field("-5", 20));
        EXPECT_EQ(w.text(21, 255), Field(token.substr(0, 255), 255));  // the whole field
        // The long token field is 175 bytes wider than the short one (255 against 80), so each
        // later field moves by that much: 101 becomes 276, 133 becomes 308.
        EXPECT_EQ(w.text(276, 32), Field("dev", 32));
        EXPECT_EQ(w.u32(308), 9u);
        // This field ends in a zero after 49 bytes, unlike the one in the Account request, which
        // may fill all 50.
        EXPECT_EQ(w.text(312, 50), Field(std::string(49, 'i'), 50));
        EXPECT_TRUE(w.zero(362, 382));
    }
}

TEST(AccountPacketTest, ShortRequestsLayouts) {
    Wire first(AP::FirstStart(0xA1B2C3D4));
    EXPECT_EQ(first.cmd(), 22);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first.u32(0), 0xA1B2C3D4u);

    Wire login(AP::GameLogin("account01", "password", 1, std::string(33, 'd').c_str(), 0x37));
    EXPECT_EQ(login.cmd(), 1);
    ASSERT_EQ(login.size(), 171u);
    EXPECT_EQ(login.text(0, 20), Field("account01", 20));
    EXPECT_EQ(login.text(20, 16), Field("password", 16));
    EXPECT_EQ(*login.at(36), 1);
    // Fixed at 1 here, while the Account request carries 0 at the same offset.
    EXPECT_EQ(*login.at(37), 1);
    EXPECT_EQ(login.text(38, 32), Field(std::string(30, 'd'), 32));
    EXPECT_EQ(*login.at(70), 0x37);
    EXPECT_TRUE(login.zero(71, 171));  // no push token

    Wire create(AP::CreateRole(std::string(16, 'n').c_str(), 1, 2, 4, "ABCDEFGH"));
    EXPECT_EQ(create.cmd(), 7);
    ASSERT_EQ(create.size(), 33u);
    EXPECT_TRUE(create.zero(0, 4));
    EXPECT_EQ(create.text(4, 16), Field(std::string(15, 'n'), 16));
    EXPECT_EQ(*create.at(20), 1);
    EXPECT_EQ(*create.at(21), 2);
    EXPECT_EQ(*create.at(22), 4);
    EXPECT_EQ(create.text(23, 10), Field("ABCDEFGH", 10));

    // Both requests share one layout, four zero bytes and then the role id, and differ only in the
    // command.
    for (auto cmd : {AP::CMD_ENTER_GAME, AP::CMD_DELETE_ROLE}) {
        Wire role(cmd == AP::CMD_ENTER_GAME ? AP::EnterGame(10001) : AP::DeleteRole(10001));
        EXPECT_EQ(role.cmd(), cmd);
        ASSERT_EQ(role.size(), 8u);
        EXPECT_TRUE(role.zero(0, 4));
        EXPECT_EQ(role.u32(4), 10001u);
    }
}

TEST(AccountPacketTest, ResultCodesAndTheirBoxes) {
    // A code without a message gives a null pointer, so it is compared as a pointer; building a
    // std::string from it would be undefined.
    EXPECT_EQ(AP::ResultText(0, false), nullptr);
    EXPECT_EQ(std::string(AP::ResultText(1, false)), GbkText("账号不存在，请重新登录或注册新账号"));
    EXPECT_EQ(std::string(AP::ResultText(2, true)), GbkText("账号或密码错误，请重新输入"));
    EXPECT_EQ(std::string(AP::ResultText(3, false)), GbkText("该账号已被使用，请选择其它账号注册"));
    EXPECT_EQ(std::string(AP::ResultText(4, false)), GbkText("服务器爆满, 请选择其他服务器或稍后重试"));
    EXPECT_EQ(std::string(AP::ResultText(5, false)), GbkText("邀请码不存在"));
    EXPECT_EQ(std::string(AP::ResultText(6, false)), GbkText("该账号已经被禁用,请联系GM"));
    EXPECT_EQ(AP::ResultText(7, false), nullptr);  // the login reply shows nothing for 7
    // The flag matters for code 7: the same code has a text with true and none with false.
    EXPECT_EQ(std::string(AP::ResultText(7, true)), GbkText("服务器临时维护,请联系GM"));
    EXPECT_EQ(AP::ResultText(8, true), nullptr);
}

TEST(AccountPacketTest, GameLoginLayout) {
    PacketWriter login = AccountPacket::GameLogin("account-name-longer-than-twenty", "password-too-long-here", 0,
                                                  "0123456789012345678901234567890123", 42);
    ZPacket* packet = login.Packet();
    ASSERT_EQ(packet->wSize, 171);
    EXPECT_EQ(packet->byGroup, 1);
    EXPECT_EQ(packet->byCmd, 1);
    PacketReader reader(packet);
    EXPECT_EQ(reader.Text(0, 20), "account-name-longer");  // 19 bytes, terminated
    EXPECT_EQ(reader.Text(20, 16), "password-too-lo");
    EXPECT_EQ(reader.U8(36), 0);
    EXPECT_EQ(reader.U8(37), 1);
    EXPECT_EQ(reader.Text(38, 32), "012345678901234567890123456789");  // at most 30 bytes
    EXPECT_EQ(reader.U8(70), 42);
    // ASSERT stops at the first nonzero byte and prints its offset, instead of reporting up to 100
    // failures.
    for (size_t i = 71; i < 171; ++i) ASSERT_EQ(reader.U8(i), 0) << i;
}

TEST(AccountPacketTest, EnterGameLayoutAndNullAccount) {
    PacketWriter enter = AccountPacket::EnterGame(0xA1B2C3D4);
    // The payload starts at byte 10, right after the command byte. Comparing raw bytes pins the
    // id's order, lowest byte first.
    const std::vector<uint8_t> payload(enter.Bytes() + 10, enter.Bytes() + enter.TotalSize());
    EXPECT_EQ(payload, (std::vector<uint8_t>{0, 0, 0, 0, 0xD4, 0xC3, 0xB2, 0xA1}));

    // Null texts must leave empty fields without shifting what follows: the value 1 is still found
    // at offset 36.
    PacketWriter login = AccountPacket::GameLogin(nullptr, nullptr, 1, nullptr, 0);
    PacketReader reader(login.Packet());
    EXPECT_EQ(reader.Text(0, 20), "");
    EXPECT_EQ(reader.U8(36), 1);
}

}  // namespace
