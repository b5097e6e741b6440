#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Klipwerk::Test {

// Every bus socket and the product list of this process live in a private folder (its runtime folder),
// inherited by the siblings it starts, so parallel test processes never meet on the shared bus name nor see
// each other's siblings running.
class PrivateBus : public ::testing::Environment
{
public:
    // `pattern` is the folder's QTemporaryDir template, e.g. "/tmp/kwipc-XXXXXX".
    explicit PrivateBus(QString const& pattern)
        : m_dir(pattern)
    { }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + "/config"));
    }

private:
    QTemporaryDir m_dir;
};

} // namespace Klipwerk::Test
