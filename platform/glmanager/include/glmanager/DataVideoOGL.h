#pragma once

#include <memory>

#include <glmanager/Frame.h>
#include <procbase/IDataVideo.h>

namespace Vorlix::Ogl {

// A video frame whose pixels live in a texture of the shared context. Uploads run as background
// tasks; Execute() waits for what is still pending. The pixel memory is not readable on the CPU side.
class DataVideoOGL final : public RefCountImpl<Proc::IDataVideo>
{
public:
    // Starts uploading a copy of `frame` (pixel format BGRA or RGBA). Throws
    // Vorlix::InvalidArgumentException for a null frame or another pixel format.
    static RefPtr<DataVideoOGL> Upload(const RefPtr<Proc::IDataVideo>& frame);
    static bool IsUploadable(int pixelFormat);

    ~DataVideoOGL() override;

    // Finishes the pending upload. Any thread; on the OpenGL thread it uploads at once.
    void Execute();
    // The texture, valid after Execute(); used on the OpenGL thread.
    const Frame& FrameData() const;

    long long GetTimeStamp() const override;
    void SetTimeStamp(long long timeStamp) override;
    long long GetDuration() const override;
    void SetDuration(long long duration) override;
    // The pixel format of what was uploaded.
    int GetPixelFormat() const override;
    Conf::FrameInfo GetFrameInfo() const override;
    int GetPlaneCount() const override { return 0; }
    std::uint8_t* GetPlaneData(int) override { return nullptr; }
    const std::uint8_t* GetPlaneData(int) const override { return nullptr; }
    int GetLineSize(int) const override { return 0; }
    // Uploads a picture of one colour.
    void Fill(const Proc::Color& color) override;
    // Shares the texture, which is never changed in place.
    RefPtr<Proc::IDataVideo> Clone() const override;

private:
    DataVideoOGL();

    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Vorlix::Ogl
