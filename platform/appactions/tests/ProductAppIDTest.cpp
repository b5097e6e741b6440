#include <appactions/ProductAppID.h>

#include <gtest/gtest.h>

using Vorlix::App::ProductAppID;
using Vorlix::Core::Version;

TEST(ProductAppIDTest, TextParsesBackToTheSameParts)
{
    const ProductAppID id("Vor:lix%", "klip werk", Version(5, 1, 0, -1), "tarn/well");
    const ProductAppID parsed(id.ToString());
    EXPECT_EQ(parsed.GetOrganizationId(), "Vor:lix%");
    EXPECT_EQ(parsed.GetProductId(), "klip werk");
    EXPECT_EQ(parsed.GetVersion(), Version(5, 1, 0, -1));
    EXPECT_EQ(parsed.GetAppID(), "tarn/well");
    EXPECT_EQ(parsed, id);
    EXPECT_TRUE(parsed.IsValid());
}

TEST(ProductAppIDTest, SetAppIDReplacesTheText)
{
    ProductAppID id("vorlix", "klipwerk", Version(5, 0, 0, 0), "klipwerk");
    id.SetAppID("tarnwell");
    EXPECT_EQ(id.ToString(), "vorlix:klipwerk:5.0.0.0:tarnwell");
    id.SetAppID("");
    EXPECT_EQ(ProductAppID(id.ToString()).GetAppID(), "");
    EXPECT_TRUE(ProductAppID(id.ToString()).IsValid());
}

TEST(ProductAppIDTest, Validity)
{
    struct Case
    {
        const char* product;
        Version version;
        bool valid;
    } const cases[] = {
        {"klipwerk", Version(5, 0, 0, 0), true},
        {"klipwerk", Version(5, -1, -1, -1), true},
        {"", Version(5, 0, 0, 0), false},
        {"klipwerk", Version(-1, 0, 0, 0), false},
        {"klipwerk", Version(5, -2, 0, 0), false},
        {"klipwerk", Version(5, 0, 0, -7), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProductAppID("o", c.product, c.version, "a").IsValid(), c.valid) << c.product;
    EXPECT_FALSE(ProductAppID().IsValid());
}

TEST(ProductAppIDTest, MalformedTextsGiveInvalidIdentities)
{
    for (const char* text : {"", "a:b:c", "a:b:1.2.3.4:d:e", "a:%zz:1.0.0.0:b", "a:b%4:1.0.0.0:c"})
        EXPECT_FALSE(ProductAppID(std::string(text)).IsValid()) << text;
}
