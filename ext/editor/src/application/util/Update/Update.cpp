#include "util/Update/Update.h"

namespace Update {

void autoCheck(QObject*)
{ }

void verboseCheck(QObject*)
{ }

} // namespace Update
