/*
 * Checks how MemoryMap sorts resident memory into named groups. One test parses a made-up smaps
 * text whose group sizes are known, then parses another to see the old figures go; the other reads
 * the live process, where only relations between the figures can be checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "MemoryMap.h"

namespace {

// Each mapping's header line, then the fields the kernel gives; only Rss counts.
std::string Mapping(const std::string& header, int rssKb) {
    return header + "\nSize:              99999 kB\nRss:        " + std::to_string(rssKb) +
           " kB\nPss:                 1 kB\nAnonymous:           0 kB\nVmFlags: rd mr mw me sd\n";
}

} // namespace

TEST(MemoryMapTest, ResidentPagesGoToTheirOwners) {
    const std::string program = "/opt/game/duskmere";
    // The Rss values add up to 26112 kB, which is 25.5 MB at 1024 kB each.
    const std::string smaps =
        Mapping("55d0a000-55d0b000 r-xp 00001000 08:01 1234 /opt/game/duskmere", 1024) +
        Mapping("55d0c000-55e0c000 rw-p 00000000 00:00 0 [heap]", 10240) +
        Mapping("7f00a000-7f00b000 rw-p 00000000 00:00 0 ", 2048) +
        Mapping("7f00b000-7f00c000 rw-p 00000000 00:00 0", 512) +
        Mapping("7f10a000-7f20a000 r-xp 00000000 08:01 77 /usr/lib/x86_64-linux-gnu/libLLVM-15.so.1", 4096) +
        Mapping("7f20a000-7f20b000 r--p 00000000 08:01 78 /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", 1024) +
        Mapping("7f30a000-7f30b000 r-xp 00000000 08:01 79 /usr/lib/jvm/java-17/lib/server/libjvm.so", 3072) +
        Mapping("7f40a000-7f40b000 rw-p 00000000 08:01 80 /usr/lib/jvm/java-17/lib/server/classes.jsa", 1024) +
        Mapping("7f50a000-7f50b000 r-xp 00000000 08:01 81 /usr/lib/x86_64-linux-gnu/libc.so.6", 512) +
        Mapping("7f60a000-7f60b000 r--p 00000000 08:01 82 /usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 2048) +
        Mapping("7ffd0000-7ffd1000 rw-p 00000000 00:00 0 [stack]", 512);
    host::MemoryMap map;
    map.Parse(smaps, program);
    EXPECT_DOUBLE_EQ(map.TotalMB(), 25.5);
    EXPECT_DOUBLE_EQ(map.MB("heap"), 10.0);
    // 2048 + 512 kB from the two nameless mappings, one with a trailing space and one without, and
    // 512 kB from the stack.
    EXPECT_DOUBLE_EQ(map.MB("other anonymous"), 3.0);
    EXPECT_DOUBLE_EQ(map.MB("GL driver"), 5.0);
    // libjvm.so gives 3 MB and classes.jsa 1 MB, although the latter is no library.
    EXPECT_DOUBLE_EQ(map.MB("Java VM"), 4.0);
    EXPECT_DOUBLE_EQ(map.MB("program"), 1.0);
    EXPECT_DOUBLE_EQ(map.MB("fonts"), 2.0);
    EXPECT_DOUBLE_EQ(map.MB("other libraries"), 0.5);
    // Halves round to the even number: 25.5 becomes 26 and 0.5 becomes 0, so the printed groups
    // add up to 25, not 26.
    EXPECT_EQ(map.Summary(),
              "26 MB: heap 10, other anonymous 3, GL driver 5, Java VM 4, program 1, fonts 2, other libraries 0");
    // Read again, the figures start over.
    map.Parse(Mapping("55d0c000-55e0c000 rw-p 00000000 00:00 0 [heap]", 2048), program);
    EXPECT_DOUBLE_EQ(map.TotalMB(), 2.0);
    EXPECT_DOUBLE_EQ(map.MB("heap"), 2.0);
    // A group absent from the latest text reads as zero.
    EXPECT_DOUBLE_EQ(map.MB("GL driver"), 0.0);
}

TEST(MemoryMapTest, ThisProcessHasAHeapAndTheProgram) {
    host::MemoryMap map;
    ASSERT_TRUE(map.ReadSelf());
    EXPECT_GT(map.TotalMB(), 0.0);
    EXPECT_GT(map.MB("program"), 0.0);
    double sum = 0;
    for (const auto& g : map.Groups()) sum += g.mb;
    EXPECT_NEAR(sum, map.TotalMB(), 1e-6);
}
