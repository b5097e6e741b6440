#pragma once

#include "Device/OutputViewBase.h"

namespace Device {

template <class Record> class View;

// The view of video outputs with one hook per changed property.
template <> class View<Device::Output<Media::Video>> : public OutputViewBase<Media::Video>
{
public:
    using OutputType = Device::Output<Media::Video>;

    View();
    ~View() override;

protected:
    using OutputViewBase<Media::Video>::outputChanged;
    void outputChanged(OutputType const* output, OutputType const* before, OutputType const* after) override;

    virtual void playbackChanged(OutputType const* output);
    virtual void paddingChanged(OutputType const* output);
    virtual void geometryChanged(OutputType const* output);
    virtual void fullScreenChanged(OutputType const* output);
    virtual void deviceInitialized(OutputType const* output);
    virtual void playbackChanged() { }
    virtual void paddingChanged() { }
    virtual void geometryChanged() { }
    virtual void fullScreenChanged() { }
    virtual void deviceInitialized() { }
};

// The view of audio outputs with one hook per changed property.
template <> class View<Device::Output<Media::Audio>> : public OutputViewBase<Media::Audio>
{
public:
    using OutputType = Device::Output<Media::Audio>;

    View();
    ~View() override;

protected:
    using OutputViewBase<Media::Audio>::outputChanged;
    void outputChanged(OutputType const* output, OutputType const* before, OutputType const* after) override;

    virtual void playbackChanged(OutputType const* output);
    virtual void volumeChanged(OutputType const* output);
    virtual void playbackChanged() { }
    virtual void volumeChanged() { }
};

} // namespace Device
