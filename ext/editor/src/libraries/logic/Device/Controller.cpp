#include "Device/Controller.h"

#include <cmath>
#include <map>
#include <set>

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLayout>
#include <QMetaObject>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include <glog/logging.h>

#include <formatconf/PixFmt.h>
#include <framealloc/DataVideoFF.h>
#include <libSettings/SettingsEffects.h>
#include <mediahub/CoreManager.h>
#include <playeradapters/AudioOutputFactory.h>
#include <playeradapters/EditorPlaybackWindow.h>
#include <procbase/ImplNames.h>
#include <rtaudiosdl/IAudioOutputDevice.h>

#include "Connection/View.h"
#include "Device/FSWindowController.h"
#include "Media/Audio.h"
#include "Media/Video.h"

namespace Device {

namespace {

using Window = Vorlix::Player::Adapter::VideoPlaybackOpenglWindow;
using Vorlix::Player::IAudioRenderer;
using Vorlix::Player::IVideoRenderer;

constexpr auto CenteredOverlay = static_cast<IVideoRenderer::AlignmentFlag>(36);

QRect firstScreenArea()
{
    QScreen* screen = QGuiApplication::screens().isEmpty() ? nullptr : QGuiApplication::screens().front();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1280, 720);
}

int percentOf(double volume)
{
    // A volume that is not a number plays silent rather than at an undefined level.
    return std::isnan(volume) ? 0 : static_cast<int>(volume * 100.0);
}

} // namespace

// ---------------------------------------------------------------------------------------------

class Controller::VideoImpl : public Connection::View<VideoOutput, QFrame>,
                              public Connection::View<VideoOutput, QObject>,
                              public Connection::View<VideoOutput, IVideoRenderer>
{
public:
    struct Entry
    {
        QPointer<Window> window;
        IVideoRenderer* renderer = nullptr;
        QPointer<QObject> filter;
        QPointer<QFrame> frame;
        QPointer<QWidget> container;
    };

    explicit VideoImpl(Controller& controller)
        : PubSub::Agent("Device::Controller")
        , m_controller(controller)
    { }

    ~VideoImpl() override
    {
        leaveFullScreen(nullptr);
        for (auto& [output, device] : m_devices)
            delete device.container.data();
    }

    void watch(VideoOutput const* output)
    {
        m_outputs.insert(output);
        Connection::View<VideoOutput, QFrame>::addSource(output);
        Connection::View<VideoOutput, QObject>::addSource(output);
    }

    void unwatch(VideoOutput const* output)
    {
        Connection::View<VideoOutput, QObject>::removeSource(output);
        Connection::View<VideoOutput, QFrame>::removeSource(output);
        dropWindow(output);
        m_outputs.erase(output);
    }

    Entry* deviceOf(VideoOutput const* output)
    {
        auto found = m_devices.find(output);
        return found == m_devices.end() || !found->second.window ? nullptr : &found->second;
    }

    void setBackground(VideoOutput const* output, unsigned color)
    {
        if (Entry* device = deviceOf(output))
            device->window->SetBackgroundColor(
                static_cast<unsigned char>((color >> 16) & 0xff), static_cast<unsigned char>((color >> 8) & 0xff),
                static_cast<unsigned char>(color & 0xff));
    }

    void changeFullScreen(VideoOutput const* output)
    {
        Entry* device = deviceOf(output);
        if (!device)
            return;
        if (output->fullScreen)
            enterFullScreen(*device);
        else
            leaveFullScreen(device);
    }

    void overlay(QPixmap const* image)
    {
        if (m_outputs.empty())
            return;
        Entry* device = deviceOf(*m_outputs.begin());
        if (!device)
            return;
        if (!image || image->isNull()) {
            device->renderer->DisplayOverlayImage(nullptr, CenteredOverlay);
            return;
        }
        Vorlix::Conf::FrameInfo info;
        info.width = static_cast<unsigned>(image->width());
        info.height = static_cast<unsigned>(image->height());
        Vorlix::RefPtr<Vorlix::Proc::IDataVideo> frame = Vorlix::Proc::DataVideoFF::Create(Vorlix::PixFmt::BGRA, info);
        const int stride = frame->GetLineSize(0);
        std::uint8_t* plane = frame->GetPlaneData(0);
        const bool bottomUp = stride < 0;
        // A bottom-up frame starts at its last line: wrap the memory from there and draw flipped.
        std::uint8_t* first = bottomUp ? plane + std::ptrdiff_t(stride) * (image->height() - 1) : plane;
        QImage target(first, image->width(), image->height(), std::abs(stride), QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::transparent);
        {
            QPainter painter(&target);
            if (bottomUp) {
                painter.translate(0, image->height());
                painter.scale(1, -1);
            }
            painter.drawPixmap(target.rect(), *image, image->rect());
        }
        device->renderer->DisplayOverlayImage(frame, CenteredOverlay);
    }

    QWidget* containerOf(VideoOutput const* output) const
    {
        auto found = m_devices.find(output);
        return found == m_devices.end() ? nullptr : found->second.container.data();
    }

    QWidget* fullScreenWidget() const { return m_fullScreen.data(); }

protected:
    void connectionAdded(VideoOutput const* output, QFrame const* constFrame) override
    {
        if (!m_outputs.count(output))
            return;
        auto* frame = const_cast<QFrame*>(constFrame);
        if (!frame->layout()) {
            LOG(WARNING) << "Video output frame without a layout; the player window is not shown";
            return;
        }
        dropWindow(output);
        auto* window = new Window(frame);
        window->SetResizeMode(Vorlix::Player::ViewResizeMode(0));
        QWidget* container = QWidget::createWindowContainer(window, frame);
        container->setAcceptDrops(false);
        frame->layout()->addWidget(container);
        Entry& device = m_devices[output];
        device.window = window;
        device.renderer = window;
        device.frame = frame;
        device.container = container;
        if (device.filter)
            window->installEventFilter(device.filter);
        Connection::View<VideoOutput, IVideoRenderer>::addConnection(output, device.renderer);
        QObject::connect(window, &Window::initialized, window, [this, output]() { markInitialized(output); });
        setBackground(output, output->paddingColor);
    }

    void connectionRemoved(VideoOutput const* output, QFrame const*) override { dropWindow(output); }

    void connectionAdded(VideoOutput const* output, QObject const* filter) override
    {
        Entry& device = m_devices[output];
        device.filter = const_cast<QObject*>(filter);
        if (device.window)
            device.window->installEventFilter(device.filter);
    }

    void connectionRemoved(VideoOutput const* output, QObject const* filter) override
    {
        auto found = m_devices.find(output);
        if (found == m_devices.end())
            return;
        if (found->second.window)
            found->second.window->removeEventFilter(const_cast<QObject*>(filter));
        found->second.filter = nullptr;
    }

private:
    void markInitialized(VideoOutput const* output)
    {
        if (!m_outputs.count(output) || output->initialized)
            return;
        auto chain = m_controller.Device::View<VideoOutput>::change(output);
        chain->initialized = true;
    }

    void dropWindow(VideoOutput const* output)
    {
        auto found = m_devices.find(output);
        if (found == m_devices.end())
            return;
        Entry& device = found->second;
        if (device.renderer) {
            Connection::View<VideoOutput, IVideoRenderer>::removeConnection(output, device.renderer);
            if (m_fullScreen && device.container && device.container->parentWidget() == m_fullScreen)
                leaveFullScreen(&device);
        }
        // The container owns the window.
        delete device.container.data();
        QPointer<QObject> filter = device.filter;
        device = Entry();
        device.filter = filter;
    }

    void enterFullScreen(Entry& device)
    {
        if (!m_fullScreen) {
            m_fullScreen = new QWidget(nullptr);
            auto* layout = new QVBoxLayout(m_fullScreen);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        if (device.filter) {
            device.frame->removeEventFilter(device.filter);
            m_fullScreen->installEventFilter(device.filter);
        }
        m_fullScreen->setGeometry(firstScreenArea());
        m_fullScreen->showMaximized();
        m_fullScreen->showFullScreen();
        device.frame->layout()->removeWidget(device.container);
        m_fullScreen->layout()->addWidget(device.container);
        auto* delegate = new FSWindowController(m_fullScreen);
        delegate->setExecutor(device.filter);
        m_delegate = delegate;
    }

    // `device` null: whatever output is in full screen.
    void leaveFullScreen(Entry* device)
    {
        if (!m_fullScreen)
            return;
        // Both go on the next turn: leaving is often asked from inside one of their own events, and the
        // window system still has state changes of the full-screen window to deliver. The watch stops
        // now: the states the window passes through while it is left are not the user leaving.
        if (m_delegate) {
            m_fullScreen->removeEventFilter(m_delegate);
            m_delegate->deleteLater();
        }
        m_delegate = nullptr;
        if (!device) {
            for (auto& [output, candidate] : m_devices)
                if (candidate.container && candidate.container->parentWidget() == m_fullScreen)
                    device = &candidate;
        }
        if (device && device->container && device->frame) {
            m_fullScreen->layout()->removeWidget(device->container);
            device->frame->layout()->addWidget(device->container);
            if (device->filter)
                device->frame->installEventFilter(device->filter);
        }
        m_fullScreen->setFocus(Qt::OtherFocusReason);
        m_fullScreen->showMaximized();
        m_fullScreen->showNormal();
        m_fullScreen->setGeometry(firstScreenArea());
        m_fullScreen->hide();
        if (device && device->filter)
            m_fullScreen->removeEventFilter(device->filter);
        QWidget* const leaving = m_fullScreen;
        m_fullScreen = nullptr;
        leaving->deleteLater();
    }

    Controller& m_controller;
    std::set<VideoOutput const*> m_outputs;
    std::map<VideoOutput const*, Entry> m_devices;
    QPointer<QWidget> m_fullScreen;
    QPointer<FSWindowController> m_delegate;
};

// ---------------------------------------------------------------------------------------------

class Controller::AudioImpl : public Connection::View<AudioOutput, IAudioRenderer>
{
public:
    struct Entry
    {
        Vorlix::RefPtr<Vorlix::Player::IAudioOutputDevice> device;
        Vorlix::RefPtr<IAudioRenderer> renderer;
        Vorlix::RefPtr<Vorlix::Player::IAudioRendererControl> control;
    };

    AudioImpl()
        : PubSub::Agent("Device::Controller")
    { }

    void outputAdded(AudioOutput const* output)
    {
        Entry device;
        try {
            device.device = Vorlix::Player::CreateAudioOutputDevice();
        } catch (std::exception const& error) {
            LOG(ERROR) << "Audio output device could not be created. Details: " << error.what();
            return;
        }
        device.control = device.device->GetControl();
        device.renderer = device.device->GetRenderer();
        device.control->SetVolume(percentOf(output->volume));
        m_devices[output] = device;
        m_outputs.insert(output);
        addConnection(output, device.renderer.get());
    }

    // True when the caller should publish the output again with its volume.
    bool outputChanged(AudioOutput const* output, AudioOutput const* before)
    {
        if (before->volume == output->volume && !std::isnan(output->volume))
            return false;
        auto found = m_devices.find(output);
        if (found != m_devices.end())
            found->second.control->SetVolume(percentOf(output->volume));
        // Republishing a volume that is not a number would come back here for ever.
        return !std::isnan(output->volume);
    }

    void outputRemoved(AudioOutput const* output)
    {
        m_outputs.erase(output);
        auto found = m_devices.find(output);
        if (found == m_devices.end())
            return;
        removeConnection(output, found->second.renderer.get());
        m_devices.erase(found);
    }

    int volumeOf(AudioOutput const* output) const
    {
        auto found = m_devices.find(output);
        return found == m_devices.end() ? -1 : found->second.control->GetVolume();
    }

private:
    std::set<AudioOutput const*> m_outputs;
    std::map<AudioOutput const*, Entry> m_devices;
};

// ---------------------------------------------------------------------------------------------

Controller::Controller()
    : PubSub::Agent("Device::Controller")
    , m_video(std::make_unique<VideoImpl>(*this))
    , m_audio(std::make_unique<AudioImpl>())
{
    Device::View<VideoOutput>::observerAdder().subscribeAll(Device::View<VideoOutput>::objectTypeName());
    Device::View<AudioOutput>::observerAdder().subscribeAll(Device::View<AudioOutput>::objectTypeName());
    PubSub::Subscriber<DisplayOverlayImageRequest>::subscribeAll(typeid(Media::Video).name());
}

Controller::~Controller()
{
    m_video.reset();
    m_audio.reset();
}

void Controller::notify(DisplayOverlayImageRequest const& request)
{
    m_video->overlay(request.image);
}

QWidget* Controller::containerOf(VideoOutput const* output) const
{
    return m_video->containerOf(output);
}

QWidget* Controller::fullScreenWidget() const
{
    return m_video->fullScreenWidget();
}

int Controller::volumeOf(AudioOutput const* output) const
{
    return m_audio->volumeOf(output);
}

void Controller::outputAdded(VideoOutput const* output)
{
    m_video->watch(output);
}

void Controller::outputChanged(VideoOutput const* output, VideoOutput const* before, VideoOutput const* after)
{
    if (before->fullScreen != after->fullScreen)
        m_video->changeFullScreen(output);
    if (before->paddingColor != after->paddingColor)
        m_video->setBackground(output, after->paddingColor);
}

void Controller::outputRemoved(VideoOutput const* output)
{
    m_video->unwatch(output);
}

void Controller::outputAdded(AudioOutput const* output)
{
    m_audio->outputAdded(output);
}

void Controller::outputChanged(AudioOutput const* output, AudioOutput const* before, AudioOutput const* after)
{
    if (!m_audio->outputChanged(after, before))
        return;
    auto chain = Device::View<AudioOutput>::change(output);
    chain->playback = after->playback;
    chain->volume = after->volume;
}

void Controller::outputRemoved(AudioOutput const* output)
{
    m_audio->outputRemoved(output);
}

} // namespace Device
