#include "app/packed_data.h"

#include <gtest/gtest.h>

using namespace divuza::app;

TEST(PackedData, RoundTrip) {
    std::string big;
    for (int i = 0; i < 100000; ++i)
        big += static_cast<char>(i * 7 % 251);
    for (const std::string &data : {std::string(), std::string("x"), std::string("李明轩"), big}) {
        const std::string p = pack(data);
        ASSERT_GE(p.size(), 8u);
        EXPECT_EQ(std::string(p, 0, 4), std::string("\x0D\x0F\x3E\x03", 4)); // little-endian magic
        EXPECT_EQ(unpack(p), data);
    }
}

TEST(PackedData, FailuresGiveEmptyData) {
    const std::string good = pack("some text to pack, some text to pack");
    std::string wrongMagic = good;
    wrongMagic[0] = 0x0E;
    std::string broken = good;
    broken.resize(good.size() - 6); // stream cut short
    std::string garbage = good;
    for (size_t i = 8; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>(0xA5);
    EXPECT_EQ(unpack(wrongMagic), "");
    EXPECT_EQ(unpack(good.substr(0, 7)), "");
    EXPECT_EQ(unpack(""), "");
    EXPECT_EQ(unpack(broken), "");
    EXPECT_EQ(unpack(garbage), "");
}

TEST(PackedData, UnderstatedLengthYieldsAtMostTwiceIt) {
    const std::string data(1000, 'a');
    std::string p = pack(data);
    p[4] = 100; // claims 100 bytes: the buffer holds 200
    p[5] = 0;
    EXPECT_EQ(unpack(p), std::string(200, 'a'));
}

TEST(PackedData, ImplausibleStatedLengthIsRefusedBeforeAllocating) {
    std::string tiny = pack("abc");
    std::string huge = tiny;
    huge[4] = huge[5] = huge[6] = huge[7] = static_cast<char>(0xFF); // claims 4 GiB from a few bytes
    std::string overCap = pack(std::string(1 << 20, 'a'));
    overCap[7] = 0x20; // claims 512 MiB: beyond the cap, though a long stream could be that big
    EXPECT_EQ(unpack(huge), "");
    EXPECT_EQ(unpack(overCap), "");
}
