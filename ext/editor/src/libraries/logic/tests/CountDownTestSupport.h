#pragma once

#include "Capture/Details/CountDownViewBase.h"
#include "Device/DisplayOverlayImageRequest.h"
#include "Media/Video.h"
#include "PubSub/Subscriber.h"

#include <QImage>
#include <QPixmap>

#include <memory>
#include <optional>
#include <vector>

namespace CountDownTest {

// The voice-over page's side of the count-down: it owns the record and sets its values.
class CountDownPage : public Capture::Details::CountDownViewBase
{
public:
    CountDownPage()
        : PubSub::Agent("CountDownPage")
    { }
    ~CountDownPage() override { finish(); }

    void show(int value)
    {
        if (!m_record) {
            m_record = std::make_unique<Capture::CountDown>();
            m_record->value = value;
            doAdd(m_record.get(), true);
            return;
        }
        auto chain = change(m_record.get());
        chain->value = value;
    }
    void finish()
    {
        if (m_record && knows(m_record.get()))
            doRemove(m_record.get());
        m_record.reset();
    }

private:
    std::unique_ptr<Capture::CountDown> m_record;
};

// Every overlay request: its picture as an image, or nothing for a request that clears the overlay.
class OverlayWatcher : public PubSub::Subscriber<Device::DisplayOverlayImageRequest>
{
public:
    OverlayWatcher()
        : PubSub::Agent("OverlayWatcher")
    {
        subscribeAll(typeid(Media::Video).name());
    }
    void notify(Device::DisplayOverlayImageRequest const& request) override
    {
        if (request.image)
            images.emplace_back(request.image->toImage().convertToFormat(QImage::Format_ARGB32));
        else
            images.emplace_back(std::nullopt);
    }

    std::vector<std::optional<QImage>> images;
};

} // namespace CountDownTest
