#pragma once

#include <QByteArray>
#include <QString>

namespace State::AtomicFile {

// Puts a complete file in place of `path`: syncs `tmp` to disk, renames it over `path` in one step
// (the old file stays until then) and syncs the folder, so that a crash at any moment leaves the
// old or the new file whole. False when any step fails, with the system's reason in `failure` when
// given; `tmp` is then left as it was.
bool commit(QString const& tmp, QString const& path, QString* failure = nullptr);

// Writes bytes to `tmp` and commits it over `path`, creating the folders that are to hold `tmp`;
// removes `tmp` on failure.
bool write(QString const& tmp, QString const& path, QByteArray const& bytes);

bool syncFile(QString const& path);
bool syncFolderOf(QString const& path);

// Whether two paths name the same file, existing or not.
bool samePath(QString const& a, QString const& b);

} // namespace State::AtomicFile
