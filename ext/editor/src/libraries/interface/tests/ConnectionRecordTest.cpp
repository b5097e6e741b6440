#include "ArchiveTestRecords.h"

#include "Connection/RawObject.h"
#include "Serialize/ILogger.h"
#include "Serialize/ObjectStorage.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

int g_ends[2];

TEST(ConnectionRecord, ArchivesItsHeaderOnlyAndLogsItsLinks)
{
    Connection::RawObject record;
    record.src2tgt[&g_ends[0]].insert(&g_ends[1]);
    Serialize::ObjectStorage storage;
    std::unique_ptr<Serialize::ISerializable> root(ArchiveTest::read(ArchiveTest::write(&record), storage));
    auto* read = dynamic_cast<Connection::RawObject*>(root.get());
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->src2tgt.empty());
    std::ostringstream log;
    Serialize::ILogger::fullDump(log, &record);
    EXPECT_NE(log.str().find("src2tgt"), std::string::npos) << log.str();
}

} // namespace
