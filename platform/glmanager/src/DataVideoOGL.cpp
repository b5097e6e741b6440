#include "glmanager/DataVideoOGL.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <cstring>
#include <mutex>
#include <vector>

#include <corebase/Exception.h>
#include <formatconf/PixFmt.h>
#include <framealloc/DataVideoFF.h>

#include "glmanager/IOglTask.h"
#include "glmanager/OglManager.h"

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif
#ifndef GL_UNPACK_ROW_LENGTH
#define GL_UNPACK_ROW_LENGTH 0x0CF2
#endif

namespace Vorlix::Ogl {

namespace {

// What an upload needs and leaves; shared by the frame, its clones and the queued task.
struct UploadState
{
    std::mutex mutex;
    RefPtr<Proc::IDataVideo> source;
    std::shared_ptr<Frame> frame;
    bool done = false;

    // On the OpenGL thread.
    void upload()
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (done)
            return;
        done = true;
        // Read only: a write access would copy the pixels the other holders share first.
        const RefPtr<const Proc::IDataVideo> picture = std::move(source);
        source.reset();
        if (!picture)
            return;
        const unsigned width = picture->GetWidth();
        const unsigned height = picture->GetHeight();
        const std::uint8_t* pixels = picture->GetPlaneData(0);
        const int lineSize = picture->GetLineSize(0);
        if (!pixels || width == 0 || height == 0)
            return;

        // Tight rows unless the stride is a whole number of pixels going down the picture.
        std::vector<std::uint8_t> packed;
        int rowLength = 0;
        if (lineSize > 0 && lineSize % 4 == 0 && static_cast<unsigned>(lineSize) >= width * 4) {
            rowLength = lineSize / 4;
        } else {
            packed.resize(static_cast<std::size_t>(width) * height * 4);
            for (unsigned y = 0; y < height; ++y)
                std::memcpy(packed.data() + static_cast<std::size_t>(y) * width * 4,
                    pixels + static_cast<std::ptrdiff_t>(y) * lineSize, static_cast<std::size_t>(width) * 4);
            pixels = packed.data();
        }

        QOpenGLFunctions* f = QOpenGLContext::currentContext()->functions();
        GLuint texture = 0;
        f->glGenTextures(1, &texture);
        f->glBindTexture(GL_TEXTURE_2D, texture);
        f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        f->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        f->glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
        const GLenum format = picture->GetPixelFormat() == PixFmt::BGRA ? GL_BGRA : GL_RGBA;
        f->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, format,
            GL_UNSIGNED_BYTE, pixels);
        f->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        f->glBindTexture(GL_TEXTURE_2D, 0);
        frame = std::make_shared<Frame>(texture, width, height);
    }
};

class UploadTask final : public IOglTask
{
public:
    explicit UploadTask(std::shared_ptr<UploadState> state)
        : IOglTask(OglCapabilityBasic)
        , m_state(std::move(state))
    { }

    void Run(OglCapability, const ShaderStorage&) override { m_state->upload(); }

private:
    std::shared_ptr<UploadState> m_state;
};

const Frame& invalidFrame()
{
    static const Frame none;
    return none;
}

} // namespace

struct DataVideoOGL::Impl
{
    mutable std::mutex mutex;
    long long timeStamp = 0;
    long long duration = 0;
    int pixelFormat = PixFmt::BGRA;
    Conf::FrameInfo info;
    std::shared_ptr<UploadState> state;
    RefPtr<IOglTask> task;

    void start(const RefPtr<Proc::IDataVideo>& picture)
    {
        auto next = std::make_shared<UploadState>();
        next->source = picture;
        RefPtr<IOglTask> upload(new UploadTask(next));
        {
            std::lock_guard<std::mutex> lock(mutex);
            state = next;
            task = upload;
        }
        OglManager::GetInstance()->DoBackgroundTask(upload);
    }
};

bool DataVideoOGL::IsUploadable(int pixelFormat)
{
    return pixelFormat == PixFmt::BGRA || pixelFormat == PixFmt::RGBA;
}

RefPtr<DataVideoOGL> DataVideoOGL::Upload(const RefPtr<Proc::IDataVideo>& frame)
{
    if (!frame)
        VORLIX_THROW(InvalidArgumentException, "no frame to upload");
    if (!IsUploadable(frame->GetPixelFormat()))
        VORLIX_THROW(InvalidArgumentException, "pixel format cannot be uploaded");
    RefPtr<DataVideoOGL> result(new DataVideoOGL);
    result->d->timeStamp = frame->GetTimeStamp();
    result->d->duration = frame->GetDuration();
    result->d->pixelFormat = frame->GetPixelFormat();
    result->d->info = frame->GetFrameInfo();
    // The caller may reuse its frame at once.
    result->d->start(frame->Clone());
    return result;
}

DataVideoOGL::DataVideoOGL()
    : d(new Impl)
{ }

DataVideoOGL::~DataVideoOGL() = default;

void DataVideoOGL::Execute()
{
    std::shared_ptr<UploadState> state;
    RefPtr<IOglTask> task;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        state = d->state;
        task = d->task;
    }
    if (!state)
        return;
    const std::shared_ptr<OglManager> manager = OglManager::GetInstance();
    if (manager->IsOglThread()) {
        state->upload();
        return;
    }
    if (task)
        task->WaitForComplete();
    bool done;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        done = state->done;
    }
    // Made before the context existed: the upload was skipped then and is done now.
    if (!done) {
        RefPtr<IOglTask> retry(new UploadTask(state));
        {
            std::lock_guard<std::mutex> lock(d->mutex);
            if (d->state == state)
                d->task = retry;
        }
        manager->DoBackgroundTask(retry);
        retry->WaitForComplete();
    }
}

const Frame& DataVideoOGL::FrameData() const
{
    std::shared_ptr<UploadState> state;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        state = d->state;
    }
    if (!state)
        return invalidFrame();
    std::lock_guard<std::mutex> lock(state->mutex);
    // The frame object stays alive with the state, which this frame keeps.
    return state->frame ? *state->frame : invalidFrame();
}

long long DataVideoOGL::GetTimeStamp() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->timeStamp;
}

void DataVideoOGL::SetTimeStamp(long long timeStamp)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->timeStamp = timeStamp;
}

long long DataVideoOGL::GetDuration() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->duration;
}

void DataVideoOGL::SetDuration(long long duration)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->duration = duration;
}

int DataVideoOGL::GetPixelFormat() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->pixelFormat;
}

Conf::FrameInfo DataVideoOGL::GetFrameInfo() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->info;
}

void DataVideoOGL::Fill(const Proc::Color& color)
{
    const RefPtr<Proc::IDataVideo> picture = Proc::DataVideoFF::Create(PixFmt::BGRA, GetFrameInfo());
    picture->Fill(color);
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->pixelFormat = PixFmt::BGRA;
    }
    d->start(picture);
}

RefPtr<Proc::IDataVideo> DataVideoOGL::Clone() const
{
    RefPtr<DataVideoOGL> copy(new DataVideoOGL);
    std::lock_guard<std::mutex> lock(d->mutex);
    copy->d->timeStamp = d->timeStamp;
    copy->d->duration = d->duration;
    copy->d->pixelFormat = d->pixelFormat;
    copy->d->info = d->info;
    copy->d->state = d->state;
    copy->d->task = d->task;
    return copy;
}

} // namespace Vorlix::Ogl
