#pragma once

class QObject;

// The check for newer versions of the editor. Not built yet: neither check asks anything.
namespace Update {

void autoCheck(QObject* parent);
void verboseCheck(QObject* parent);

} // namespace Update
