#pragma once

#include "Stabilization/Object.h"
#include "Timeline/Controller.h"
#include "Types/String.h"

#include <memory>

namespace Timeline {

// A clip waiting to move to a stabilized (or back to its unstabilized) file, with the settings it asked for.
// The paths are the description's own copies; the settings' path references stay empty.
class Controller::StabSourceDesc
{
public:
    StabSourceDesc(Timeline::Clip const* clip, Stabilization::Object const* settings);
    StabSourceDesc(StabSourceDesc const& other);
    StabSourceDesc& operator=(StabSourceDesc const& other);
    ~StabSourceDesc();

    Timeline::Clip const* clip() const { return m_clip; }
    Stabilization::Object const& settings() const { return *m_settings; }
    Types::String const& pathOriginal() const { return m_pathOriginal; }
    Types::String const& pathStabilized() const { return m_pathStabilized; }

private:
    Timeline::Clip const* m_clip;
    std::unique_ptr<Stabilization::Object> m_settings;
    Types::String m_pathOriginal;
    Types::String m_pathStabilized;
};

} // namespace Timeline
