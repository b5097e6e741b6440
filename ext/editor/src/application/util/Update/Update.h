#pragma once

class QObject;

// When the editor checks for newer versions: automatically once a run when the framework asks, and
// on demand from the menu.
namespace Update {

// Arms the automatic check; it runs on the framework's first request while the parent lives.
void autoCheck(QObject* parent);
void verboseCheck(QObject* parent);

} // namespace Update
