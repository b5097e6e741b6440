#include "formatconf/IFormatCodecAudio.h"
#include "formatconf/IFormatCodecVideo.h"

namespace Vorlix::Conf {

namespace {

long long intOf(const Core::Property& root, const char* tag, long long fallback)
{
    const Core::Property* child = root.FindChild(tag);
    if (!child)
        return fallback;
    return child->GetInt().value_or(fallback);
}

class FormatCodecVideo final : public RefCountImpl<IFormatCodecVideo>
{
public:
    FormatCodecVideo() = default;
    explicit FormatCodecVideo(Core::Property property)
        : m_property(std::move(property))
    { }

    Core::Property GetProperty() const override { return m_property; }
    void SetProperty(const Core::Property& property) override { m_property = property; }
    RefPtr<IFormatCodec> CloneBase() const override { return Clone(); }
    RefPtr<IFormatCodecVideo> Clone() const override { return new FormatCodecVideo(m_property); }

    void InitByFrameAspect(unsigned width, unsigned height, int aspectX, int aspectY) override
    {
        m_property.SetChild(TAG_WIDTH, static_cast<long long>(width));
        m_property.SetChild(TAG_HEIGHT, static_cast<long long>(height));
        m_property.SetChild(TAG_ASPECTX, static_cast<long long>(aspectX));
        m_property.SetChild(TAG_ASPECTY, static_cast<long long>(aspectY));
    }

    void SetFrameRate(long long numerator, long long denominator) override
    {
        m_property.SetChild(TAG_FPS, Core::Ratio {numerator, denominator});
    }

    double GetFrameRate() const override
    {
        const Core::Property* fps = m_property.FindChild(TAG_FPS);
        if (!fps)
            return 0.0;
        const auto ratio = fps->GetRatio();
        if (!ratio || ratio->den <= 0)
            return 0.0;
        return static_cast<double>(ratio->num) / static_cast<double>(ratio->den);
    }

    FrameInfo GetFrameInfo() const override
    {
        return FrameInfo(static_cast<unsigned>(intOf(m_property, TAG_WIDTH, 0)),
            static_cast<unsigned>(intOf(m_property, TAG_HEIGHT, 0)),
            static_cast<int>(intOf(m_property, TAG_ASPECTX, 1)), static_cast<int>(intOf(m_property, TAG_ASPECTY, 1)));
    }

    void SetPixelFormat(int pixelFormat) override
    {
        m_property.SetChild(TAG_PIXEL_FORMAT, static_cast<long long>(pixelFormat));
    }

    int GetPixelFormat() const override { return static_cast<int>(intOf(m_property, TAG_PIXEL_FORMAT, -1)); }

private:
    Core::Property m_property {TAG_FORMAT_CODEC_VIDEO};
};

class FormatCodecAudio final : public RefCountImpl<IFormatCodecAudio>
{
public:
    FormatCodecAudio() = default;
    explicit FormatCodecAudio(Core::Property property)
        : m_property(std::move(property))
    { }

    Core::Property GetProperty() const override { return m_property; }
    void SetProperty(const Core::Property& property) override { m_property = property; }
    RefPtr<IFormatCodec> CloneBase() const override { return Clone(); }
    RefPtr<IFormatCodecAudio> Clone() const override { return new FormatCodecAudio(m_property); }

    SampleInfo GetSampleInfo() const override
    {
        return SampleInfo(
            GetSampleFormat(), static_cast<int>(intOf(m_property, TAG_SAMPLE_RATE, -1)), GetChannelLayout());
    }

    void SetSampleInfo(const SampleInfo& info) override
    {
        SetSampleFormat(info.GetSampleFormat());
        m_property.SetChild(TAG_SAMPLE_RATE, static_cast<long long>(info.GetFrequency()));
        SetChannelLayout(info.GetChannelLayout());
    }

    void SetChannelLayout(int channelLayout) override
    {
        m_property.SetChild(TAG_LAYOUT, static_cast<long long>(channelLayout));
    }

    int GetChannelLayout() const override { return static_cast<int>(intOf(m_property, TAG_LAYOUT, 0)); }

    void SetSampleFormat(int sampleFormat) override
    {
        m_property.SetChild(TAG_SAMPLE_FORMAT, static_cast<long long>(sampleFormat));
    }

    int GetSampleFormat() const override { return static_cast<int>(intOf(m_property, TAG_SAMPLE_FORMAT, -1)); }

private:
    Core::Property m_property {TAG_FORMAT_CODEC_AUDIO};
};

} // namespace

RefPtr<IFormatCodecVideo> IFormatCodecVideo::Create()
{
    return new FormatCodecVideo();
}

RefPtr<IFormatCodecAudio> IFormatCodecAudio::Create()
{
    return new FormatCodecAudio();
}

} // namespace Vorlix::Conf
