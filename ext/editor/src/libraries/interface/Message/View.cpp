#include "Message/View.h"

#include <glog/logging.h>

namespace Message::Details {

void logFailedCommit(std::exception const* error)
{
    LOG(ERROR) << "Edit committed while unwinding failed: " << (error ? error->what() : "unknown exception");
}

} // namespace Message::Details
