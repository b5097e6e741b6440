#include <corebase/Exception.h>

#include <boost/exception/diagnostic_information.hpp>

#include <gtest/gtest.h>

namespace {

void failingOperation()
{
    VORLIX_THROW_CODE(Vorlix::RuntimeException, "decoder lost", -42);
}

} // namespace

TEST(Exception, TagsAreReadableFromTheCatchSite)
{
    try {
        failingOperation();
        FAIL() << "no exception";
    } catch (const Vorlix::Exception& error) {
        EXPECT_STREQ(error.what(), "decoder lost");
        EXPECT_EQ(error.description(), "decoder lost");
        EXPECT_EQ(error.methodName(), "failingOperation");
        EXPECT_NE(error.fileName().find("ExceptionTest.cpp:"), std::string::npos);
        EXPECT_EQ(error.transcodingCode(), -42);
        EXPECT_FALSE(error.callStack().empty());
        // The log's diagnostic text tells where it was thrown.
        std::string const diagnostic = boost::diagnostic_information(error);
        EXPECT_EQ(diagnostic.find("Throw location unknown"), std::string::npos) << diagnostic;
        EXPECT_NE(diagnostic.find("ExceptionTest.cpp("), std::string::npos) << diagnostic;
        EXPECT_NE(diagnostic.find("failingOperation"), std::string::npos) << diagnostic;
    }
}

TEST(Exception, FamilyIsCatchableAsStandardExceptions)
{
    try {
        VORLIX_THROW(Vorlix::InvalidArgumentException, "null stream");
    } catch (const Vorlix::LogicException& error) {
        EXPECT_EQ(error.transcodingCode(), 0);
        const std::exception& plain = error;
        EXPECT_STREQ(plain.what(), "null stream");
    }

    Vorlix::Exception bare;
    EXPECT_STREQ(bare.what(), "Vorlix::Exception");
    EXPECT_TRUE(bare.methodName().empty());
}
