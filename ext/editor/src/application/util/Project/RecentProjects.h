#pragma once

#include <QString>

namespace Project {

// At most this many recent projects are kept.
constexpr int maxRecentProjects = 5;

// Puts a project at the head of the stored recent-projects list (once, after cleaning its path) and
// keeps the five most recent. The menus follow at the next Action::update().
void addToRecent(QString const& path);

} // namespace Project
