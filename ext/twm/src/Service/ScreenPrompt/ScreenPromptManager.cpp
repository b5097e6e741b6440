#include "ScreenPromptManager.h"

#include "SelectionScreenPrompt.h"

#include "Service/DesktopCanvas/Canvas.h"

#include <libApplication/SettingsWrapper.h>

#include <glog/logging.h>

#include <utility>

namespace Vorlix::TW::Service::ScreenPrompt {

const char* const ScreenPromptManager::KEY_DONT_SHOW_AREA_SELECTION = "screen_prompt_dont_show_area_selection";

namespace {

// One running prompt; destroying it ends the prompt.
struct ScreenPromptData
{
    ScreenPromptData(ScreenPromptManager::ScreenPromptType type, std::shared_ptr<DesktopCanvas::User> prompt,
        std::function<void()> onClosed)
        : type(type)
        , prompt(std::move(prompt))
        , onClosed(std::move(onClosed))
    { }

    ~ScreenPromptData()
    {
        if (prompt->IsActive())
            prompt->Deactivate();
        if (onClosed)
            onClosed();
        // The prompt goes last, and with it its box.
        prompt.reset();
    }

    ScreenPromptData(const ScreenPromptData&) = delete;
    ScreenPromptData& operator=(const ScreenPromptData&) = delete;

    ScreenPromptManager::ScreenPromptType type;
    std::shared_ptr<DesktopCanvas::User> prompt;
    std::function<void()> onClosed;
};

} // namespace

class ScreenPromptManager::Impl
{
public:
    Impl(const std::shared_ptr<DesktopCanvas::Canvas>& canvas,
        const std::shared_ptr<Vorlix::App::ISettingsManager>& settings)
        : canvas(canvas)
        , dontShow(settings, KEY_DONT_SHOW_AREA_SELECTION, false)
    { }

    ~Impl() { End(); }

    // The running prompt leaves its slot before its callback runs, so that the callback may show the next one.
    void End()
    {
        std::unique_ptr<ScreenPromptData> running = std::move(current);
        running.reset();
    }

    void StoreDontShow(bool value)
    {
        if (dontShow.Get() != value)
            dontShow.Set(value);
    }

    std::shared_ptr<DesktopCanvas::Canvas> canvas;
    Vorlix::App::SettingsWrapper<bool> dontShow;
    std::unique_ptr<ScreenPromptData> current;
};

ScreenPromptManager::ScreenPromptManager(const std::shared_ptr<DesktopCanvas::Canvas>& canvas,
    const std::shared_ptr<Vorlix::App::ISettingsManager>& settings)
    : m_impl(std::make_unique<Impl>(canvas, settings))
{ }

ScreenPromptManager::~ScreenPromptManager() = default;

void ScreenPromptManager::Show(ScreenPromptType type, const std::function<void()>& onClosed)
{
    m_impl->End();

    if (type != AreaSelection) {
        // No such prompt: the caller goes on as if it had been closed.
        LOG(WARNING) << "Unknown screen prompt type " << static_cast<int>(type);
        if (onClosed)
            onClosed();
        return;
    }
    if (m_impl->dontShow.Get()) {
        if (onClosed)
            onClosed();
        return;
    }

    auto prompt = std::make_shared<SelectionScreenPrompt>(m_impl->canvas);
    Impl* impl = m_impl.get();
    QObject::connect(
        prompt.get(), &SelectionScreenPrompt::CloseRequested, prompt.get(), [this] { Hide(); }, Qt::DirectConnection);
    QObject::connect(
        prompt.get(), &SelectionScreenPrompt::DontShowStateChanged, prompt.get(),
        [impl](int state) { impl->StoreDontShow(state != 0); }, Qt::DirectConnection);

    // A callback run above may have shown a prompt of its own: this one replaces it.
    m_impl->End();
    m_impl->current = std::make_unique<ScreenPromptData>(type, prompt, onClosed);
    prompt->Activate();
    m_impl->canvas->ShowActivated();
}

void ScreenPromptManager::Hide()
{
    m_impl->End();
}

} // namespace Vorlix::TW::Service::ScreenPrompt
