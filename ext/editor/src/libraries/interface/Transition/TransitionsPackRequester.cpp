#include "Transition/TransitionsPackRequester.h"

namespace Transition {

TransitionsPackRequester::TransitionsPackRequester(TransitionsPack pack)
    : PubSub::Agent("Transition::TransitionsPackRequester")
{
    Details::TransitionsPackRequest request(pack);
    publish(request);
    presetNames = request.presetNames;
}

TransitionsPackRequester::~TransitionsPackRequester() = default;

} // namespace Transition
