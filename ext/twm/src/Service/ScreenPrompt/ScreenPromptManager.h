#pragma once

#include <functional>
#include <memory>

namespace Vorlix::App {
class ISettingsManager;
}

namespace Vorlix::TW::Service::DesktopCanvas {
class Canvas;
}

namespace Vorlix::TW::Service::ScreenPrompt {

// Decides whether a prompt is due and runs at most one at a time on the desktop canvas. GUI thread only.
class ScreenPromptManager
{
public:
    // A fixed underlying type: a value from a newer caller stays a valid value, which Show refuses.
    enum ScreenPromptType : int {
        AreaSelection = 0,
    };

    // The key of the stored "never show the area selection prompt" choice.
    static const char* const KEY_DONT_SHOW_AREA_SELECTION;

    ScreenPromptManager(const std::shared_ptr<DesktopCanvas::Canvas>& canvas,
        const std::shared_ptr<Vorlix::App::ISettingsManager>& settings);
    // Ends a running prompt, calling its callback.
    ~ScreenPromptManager();
    ScreenPromptManager(const ScreenPromptManager&) = delete;
    ScreenPromptManager& operator=(const ScreenPromptManager&) = delete;

    // Ends the running prompt first (its callback is called). onClosed runs once, when this prompt is over, or
    // before Show returns when the user turned the prompt off.
    void Show(ScreenPromptType type, const std::function<void()>& onClosed);
    // Ends the running prompt, if any, and calls its callback.
    void Hide();

    class Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace Vorlix::TW::Service::ScreenPrompt
