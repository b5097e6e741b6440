#include "CataloguePictureEffects.h"

#include "CatalogueEffects.h"
#include "ClipEffects.h"
#include "FrameAV.h"

namespace Vorlix::Proc {

namespace PictureEffects {

void PictureEffect::Process(RefPtr<IDataVideo>& frame)
{
    if (!frame || !changes())
        return;
    ClipPixels::toBgra(frame);
    const Conf::FrameInfo info = frame->GetFrameInfo();
    const int width = static_cast<int>(info.width);
    const int height = static_cast<int>(info.height);
    if (width <= 0 || height <= 0)
        return;
    RefPtr<FrameAV> result = ClipPixels::allocateBgra(width, height, info.aspectX, info.aspectY);
    // Read through a constant view: other holders of the frame keep theirs.
    const RefPtr<const IDataVideo> source = frame;
    const Source in {source->GetPlaneData(0), source->GetLineSize(0), width, height};
    const Target out {result->GetPlaneData(0), result->GetLineSize(0), width, height};
    render(in, out, frame->GetTimeStamp());
    result->SetTimeStamp(frame->GetTimeStamp());
    result->SetDuration(frame->GetDuration());
    frame = result;
}

} // namespace PictureEffects

namespace CatalogueEffects {

RefPtr<IEffectVideo> createPictureEffect(unsigned classId)
{
    RefPtr<IEffectVideo> effect = PictureEffects::createSprites(classId);
    return effect ? effect : PictureEffects::createLooks(classId);
}

} // namespace CatalogueEffects

} // namespace Vorlix::Proc
