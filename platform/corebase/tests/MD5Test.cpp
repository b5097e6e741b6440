#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include <corebase/MD5.h>

using Vorlix::Core::DataInputString;
using Vorlix::Core::MD5Generate;

namespace {

std::string hex(const Vorlix::Core::MD5Digest& digest)
{
    std::string text;
    for (const std::uint8_t byte : digest) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

std::string allBytes()
{
    std::string bytes;
    for (int round = 0; round < 4; ++round)
        for (int value = 0; value < 256; ++value)
            bytes += static_cast<char>(value);
    return bytes;
}

} // namespace

TEST(MD5Test, DigestsOfKnownBytes)
{
    struct Case
    {
        std::string input;
        std::string suffix;
        const char* digest;
    };
    const Case cases[] = {
        {"", "", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "", "9e107d9d372bb6826bd81d3542a419d6"},
        // The suffix follows the input's bytes.
        {"ab", "c", "900150983cd24fb0d6963f7d28e17f72"},
        {"", "abc", "900150983cd24fb0d6963f7d28e17f72"},
        // Every byte counts, zero and high ones included.
        {std::string("a\0b", 3), "", "70350f6027bce3713f6b76473084309b"},
        {allBytes(), "", "b2ea9f7fcea831a4a63b213f41a8855b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hex(MD5Generate(DataInputString(c.input), c.suffix)), c.digest) << c.input.size() << " bytes";
}
