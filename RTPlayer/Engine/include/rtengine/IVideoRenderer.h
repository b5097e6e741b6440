#pragma once

#include <corebase/RefCountable.h>
#include <procbase/IDataVideo.h>

namespace Vorlix::Player {

class IVideoRenderer : public virtual IRefCountable
{
public:
    // Overlay placement bits; the editor passes 36 (centred both ways), windows start at 17 (lower left).
    enum AlignmentFlag {
        AlignLeft = 0x01,
        AlignRight = 0x02,
        AlignHCenter = 0x04,
        AlignTop = 0x08,
        AlignBottom = 0x10,
        AlignVCenter = 0x20,
        AlignCenter = AlignHCenter | AlignVCenter,
    };

    // A null frame shows an empty picture.
    virtual void DisplayImage(RefPtr<Proc::IDataVideo> frame) = 0;
    virtual void DisplayOverlayImage(RefPtr<Proc::IDataVideo> frame, AlignmentFlag alignment) = 0;
    virtual void PrepareForRender(unsigned width, unsigned height) = 0;

protected:
    ~IVideoRenderer() override = default;
};

} // namespace Vorlix::Player
