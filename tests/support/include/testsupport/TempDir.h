#pragma once

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Klipwerk::Test {

// Fixture base giving each test a fresh folder that is removed afterwards.
class TempDir : public ::testing::Test
{
protected:
    TempDir();

    QString path() const;
    QString filePath(const QString& name) const;

private:
    QTemporaryDir m_dir;
};

} // namespace Klipwerk::Test
