#include "State/Clipboard.h"

#include "State/Registry.h"

namespace State {

Controller::Clipboard::~Clipboard()
{
    clear();
}

void Controller::Clipboard::clear()
{
    QList<long long> const held = clips.keys();
    timings.clear();
    clips.clear();
    blobs.clear();
    links.clear();
    if (controller) {
        for (long long id : held)
            releaseClipId(*controller, id);
    }
}

} // namespace State
