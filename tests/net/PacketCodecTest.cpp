/*
 * Pins down the byte layout and the bounds rules shared by PacketReader and PacketWriter. Reads
 * outside the payload give zero, null or an empty text and mark the reader short; writes outside
 * it are dropped. Texts end at a zero byte or at their field's end and are never cut inside a
 * double-byte character. One case writes a packet and reads it back, tying both sides together.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"

TEST(PacketReaderTest, ReadsLittleEndianFieldsInsideThePayload) {
    const uint8_t data[] = {0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFF};
    PacketReader reader(data, sizeof data);
    EXPECT_EQ(reader.U8(0), 0x01);
    EXPECT_EQ(reader.U16(1), 0x1234);
    EXPECT_EQ(reader.U32(3), 0x12345678u);
    EXPECT_EQ(reader.I8(7), -1);
    EXPECT_FALSE(reader.IsShort());
}

TEST(PacketReaderTest, ReadPastTheEndYieldsZeroAndMarksShort) {
    const uint8_t data[] = {1, 2, 3};
    struct Case { const char* what; size_t offset; int width; };
    // The payload has 3 bytes. In the last case size_t(-2) + 4 wraps around to 2, so a bounds
    // check that simply adds offset and width would accept it.
    const Case cases[] = {{"u8 at end", 3, 1}, {"u16 straddling", 2, 2}, {"u32 straddling", 1, 4},
                          {"huge offset", size_t(-2), 4}};
    for (const Case& c : cases) {
        // A fresh reader for each case, so the short mark can only come from this one read.
        PacketReader reader(data, sizeof data);
        uint32_t value = c.width == 1 ? reader.U8(c.offset) : c.width == 2 ? reader.U16(c.offset) : reader.U32(c.offset);
        EXPECT_EQ(value, 0u) << c.what;
        EXPECT_TRUE(reader.IsShort()) << c.what;
    }
    PacketReader reader(data, sizeof data);
    // Bytes 1 to 3 are asked for, but the last valid offset is 2.
    EXPECT_EQ(reader.Bytes(1, 3), nullptr);
    EXPECT_TRUE(reader.IsShort());
}

TEST(PacketReaderTest, ReaderWithoutAPacketReadsNothing) {
    PacketReader none(static_cast<const ZPacket*>(nullptr));
    EXPECT_EQ(none.Size(), 0u);
    EXPECT_EQ(none.TailText(0), "");
    EXPECT_EQ(none.Text(0, 0), "");
    char text[4] = "old";
    EXPECT_TRUE(none.CopyText(0, 0, text, sizeof text));
    EXPECT_STREQ(text, "");
    // Offset 0 is exactly the end of an empty payload, so the empty texts above are legal; only
    // the U8 read below goes past it.
    EXPECT_FALSE(none.IsShort());
    EXPECT_EQ(none.U8(0), 0);
    EXPECT_TRUE(none.IsShort());
}

TEST(PacketReaderTest, FixedTextsStopAtZeroStayInTheirFieldAndKeepWholeCharacters) {
    // "ab" then zero padding; then a full 4-byte field without a terminator whose last byte
    // starts a double-byte character; then a tail text.
    const uint8_t data[] = {'a', 'b', 0, 0, 'x', 'y', 'z', 0xB0, 'h', 'i', 0, 'q'};
    PacketReader reader(data, sizeof data);
    EXPECT_EQ(reader.Text(0, 4), "ab");
    // 0xB0 is dropped because its second byte would lie outside the field; the 'h' after it
    // belongs to the next text.
    EXPECT_EQ(reader.Text(4, 4), "xyz");
    EXPECT_EQ(reader.TailText(8), "hi");
    EXPECT_EQ(reader.TailText(11), "q");
    EXPECT_EQ(reader.TailText(12), "");
    EXPECT_FALSE(reader.IsShort());
    // 10 + 4 = 14 exceeds the 12 bytes, so the whole field is refused, not shortened.
    EXPECT_EQ(reader.Text(10, 4), "");  // field runs past the payload
    EXPECT_TRUE(reader.IsShort());

    PacketReader copy(data, sizeof data);
    char small[3];
    // Cutting to the destination still counts as success: 3 bytes hold "xy" and the terminator.
    EXPECT_TRUE(copy.CopyText(4, 4, small, sizeof small));
    EXPECT_STREQ(small, "xy");
    const uint8_t gbk[] = {0xC4, 0xE3, 0xBA, 0xC3};  // two double-byte characters
    PacketReader wide(gbk, sizeof gbk);
    char three[4];
    // Three bytes fit beside the terminator, but the third would be the first half of the second
    // character, so 2 are kept.
    EXPECT_TRUE(wide.CopyText(0, 4, three, sizeof three));
    EXPECT_EQ(std::strlen(three), 2u);  // never half a character
}

// A text whose start lies past the payload is "" and marks the reader short; one that
// starts exactly at the end is "" and reads nothing past it.
TEST(PacketReaderTest, TextsStartingPastTheEndAreEmptyAndShort) {
    const uint8_t data[] = {'a', 'b', 'c'};
    struct Case { size_t offset; bool isShort; };
    for (const Case& c : {Case{2, false}, Case{3, false}, Case{4, true}, Case{size_t(-1), true}}) {
        PacketReader tail(data, sizeof data);
        EXPECT_EQ(tail.TailText(c.offset), c.offset == 2 ? "c" : "") << c.offset;
        EXPECT_EQ(tail.IsShort(), c.isShort) << c.offset;
        PacketReader fixed(data, sizeof data);
        // With a width of 0 only the start offset decides whether the reader is short.
        EXPECT_EQ(fixed.Text(c.offset, 0), "") << c.offset;
        EXPECT_EQ(fixed.IsShort(), c.isShort) << c.offset;
        PacketReader copy(data, sizeof data);
        char out[4] = "old";
        EXPECT_EQ(copy.CopyText(c.offset, 0, out, sizeof out), !c.isShort) << c.offset;
        // The old content is cleared even when CopyText reports failure.
        EXPECT_STREQ(out, "") << c.offset;
    }
}

TEST(PacketReaderTest, ReadsThePayloadOfAPacket) {
    PacketWriter writer(7, 9, 6);
    writer.PutU16(0, 0xBEEF);
    writer.PutU32(2, 42);
    PacketReader reader(writer.Packet());
    EXPECT_EQ(reader.Size(), 6u);
    EXPECT_EQ(reader.U16(0), 0xBEEF);
    EXPECT_EQ(reader.U32(2), 42u);
    EXPECT_EQ(reader.U8(6), 0);
    EXPECT_TRUE(reader.IsShort());
}

TEST(PacketWriterTest, WritesHeaderAndIgnoresFieldsOutsideThePayload) {
    PacketWriter writer(50, 79, 4);
    writer.PutU32(0, 0x01020304);
    // 2 + 4 = 6 is more than 4, and nothing is written, not even the two bytes that would fit; the
    // expected tail 4, 3, 2, 1 shows it.
    writer.PutU32(2, 0xFFFFFFFF);  // would run past the payload
    writer.PutText(3, 4, "abc");
    const std::vector<uint8_t> expected = {0x12, 0x34, 4, 0, 0, 0, 0, 0, 50, 79, 4, 3, 2, 1};
    ASSERT_EQ(writer.TotalSize(), expected.size());
    EXPECT_EQ(std::vector<uint8_t>(writer.Bytes(), writer.Bytes() + writer.TotalSize()), expected);
}

TEST(PacketWriterTest, TextsAreCutToTheirFieldOnCharacterBoundaries) {
    PacketWriter writer(1, 1, 12);
    writer.PutText(0, 4, "abcdef");                 // 3 bytes and the terminator
    // By default one byte of the field is kept for the terminator. The third allowed byte would
    // split the second character, so it becomes zero.
    writer.PutText(4, 4, "\xC4\xE3\xBA\xC3");        // 3 bytes allowed: only the first character fits
    writer.PutText(8, 4, "wxyz", 4);                // a field that may be filled completely
    const uint8_t* p = writer.Packet()->data;
    EXPECT_EQ(std::memcmp(p, "abc\0", 4), 0);
    EXPECT_EQ(std::memcmp(p + 4, "\xC4\xE3\0\0", 4), 0);
    EXPECT_EQ(std::memcmp(p + 8, "wxyz", 4), 0);
}
