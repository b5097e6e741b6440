#pragma once

#include <QtGlobal>

namespace Vorlix::Social {

// Every request answers once with its id and one of these; 0 is success.
using RequestResult = int;
enum : RequestResult {
    RequestSucceeded = 0,
    RequestFailed = 1,
    RequestCanceled = 2,
    RequestNotAuthorized = 3,
};

using RequestId = qint64;
// What a request returns when it did not start.
constexpr RequestId kNoRequest = -1;

} // namespace Vorlix::Social
