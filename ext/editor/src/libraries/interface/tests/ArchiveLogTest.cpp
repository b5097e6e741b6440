#include "ArchiveTestRecords.h"

#include "Serialize/FormatterLog.h"
#include "Serialize/ILogger.h"
#include "Slideshow/Object.h"
#include "Slideshow/Slide.h"

#include <gtest/gtest.h>

#include <sstream>

using Serialize::FormatterLog;
using Serialize::ILogger;

namespace {
std::string ref(Serialize::ISerializable const& object)
{
    return " #" + FormatterLog::hash(object.id);
}

std::string dump(Serialize::ISerializable const* object)
{
    std::ostringstream out;
    ILogger::hashDump(out, object);
    return out.str();
}
} // namespace

TEST(ArchiveLog, HashOfKnownValues)
{
    struct
    {
        unsigned long long value;
        char const* hash;
    } const cases[] = {{0, "NULL"}, {1, "KCFN"}, {41, "NPIK"}, {42, "OMLJ"}};
    for (auto const& c : cases)
        EXPECT_EQ(FormatterLog::hash(c.value), c.hash) << c.value;
    for (unsigned long long value : {2ull, 0xFFull, 0xDEADBEEFull, ~0ull}) {
        std::string const hash = FormatterLog::hash(value);
        ASSERT_EQ(hash.size(), 4u);
        for (char letter : hash)
            EXPECT_TRUE(letter >= 'A' && letter <= 'P') << hash;
    }
}

TEST(ArchiveLog, WorkedExampleThenReferenceThenFullDump)
{
    Slideshow::Object show;
    Slideshow::Slide slide;
    show.slides.push_back(&slide);

    std::string const showBody = " { <Slideshow::Object oid=" + std::to_string(show.id)
        + "> slides: [(1) Data:" + ref(slide)
        + ",  ] audios: [(0) ] slideDefaultDuration: 4000 slideMinDuration: 2000 "
          "transitionMaxDuration: 2000 transitionPack: 0 adjustSlidesToBeats: Y /<Slideshow::Object> }";
    std::string const slideBody = " { <Slideshow::Slide oid=" + std::to_string(slide.id)
        + "> name: <NULL> file: #NULL preview: &NULL angle: 0 duration: 0 isBroken: N /<Slideshow::Slide> }";

    EXPECT_EQ(dump(&show), showBody + slideBody + ref(show));
    EXPECT_EQ(dump(&show), ref(show));

    std::ostringstream full;
    ILogger::fullDump(full, &show);
    EXPECT_EQ(full.str(), showBody + ref(show));
}

TEST(ArchiveLog, NullEmptyContainersMapsAndPointers)
{
    EXPECT_EQ(dump(nullptr), " #NULL");

    ArchiveTest::Node node;
    node.labels = {{2, "two"}};
    std::string const text = dump(&node);
    EXPECT_NE(text.find(" children: [(0) ]"), std::string::npos) << text;
    EXPECT_NE(text.find(" labels: [(1) Key: 2 Value: two,  ]"), std::string::npos) << text;
    EXPECT_NE(text.find(" part: { <ArchiveTest::Part oid=" + std::to_string(node.part.id) + "> value: 7 label: part"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find(" real: 0 colour: 1 "), std::string::npos) << text;

    std::ostringstream pointer;
    ILogger::hashDump(pointer, static_cast<void const*>(nullptr));
    EXPECT_EQ(pointer.str(), " ?NULL");
}
