#pragma once

#include "Media/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

namespace Media {

// Picture settings of a timeline, a composition or a file's video track.
class Video : public Media::Object, public virtual Serialize::ISerializable
{
public:
    SERIALIZE_RECORD(Video);

    // How a picture of another shape is fitted.
    enum ResizeMode : int { Letterbox = 0, Stretch = 1, Crop = 2 };

    Video(Video&& other);
    Video& operator=(Video&& other);

    int width = 1920;
    int height = 1080;
    int frameRateN = 30000; // frames per second = frameRateN / frameRateD
    int frameRateD = 1001;
    int aspectX = 1; // pixel aspect ratio
    int aspectY = 1;
    ResizeMode resizeMode = Letterbox;
    bool forExport = false; // not archived

    static Serialize::Registrator s_registrator;
};

} // namespace Media
