#pragma once

#include "Service/DesktopCanvas/Canvas.h"
#include "Service/DesktopCanvas/ScreenLayout.h"
#include "Service/ScreenPrompt/SelectionScreenPromptWidget.h"

#include <libApplication/ISettingsManager.h>

#include <QApplication>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ScreenPromptTest {

// Keeps values in memory and notes every bool write.
class MemorySettings : public Vorlix::App::ISettingsManager
{
public:
    void SetBool(const std::string& key, bool value) override
    {
        bools[key] = value;
        boolWrites.emplace_back(key, value);
    }
    void SetInt(const std::string&, int) override { }
    void SetString(const std::string&, const std::string&) override { }
    void SetVectorByte(const std::string&, const std::vector<unsigned char>&) override { }

    bool GetBool(const std::string& key, bool defaultValue) const override
    {
        const auto it = bools.find(key);
        return it == bools.end() ? defaultValue : it->second;
    }
    int GetInt(const std::string&, int defaultValue) const override { return defaultValue; }
    std::string GetString(const std::string&, const std::string& defaultValue) const override { return defaultValue; }
    std::vector<unsigned char> GetVectorByte(
        const std::string&, const std::vector<unsigned char>& defaultValue) const override
    {
        return defaultValue;
    }
    bool HasKey(const std::string& key) const override { return bools.count(key) != 0; }
    void Remove(const std::string& key) override { bools.erase(key); }

    std::map<std::string, bool> bools;
    std::vector<std::pair<std::string, bool>> boolWrites;
};

// Injects a screen layout for the object's lifetime.
class LayoutGuard
{
public:
    explicit LayoutGuard(const Vorlix::TW::Service::DesktopCanvas::Detail::ScreenLayout& layout)
    {
        Vorlix::TW::Service::DesktopCanvas::Detail::SetScreenLayoutForTesting(layout);
    }
    ~LayoutGuard() { Vorlix::TW::Service::DesktopCanvas::Detail::SetScreenLayoutForTesting(std::nullopt); }
    LayoutGuard(const LayoutGuard&) = delete;
    LayoutGuard& operator=(const LayoutGuard&) = delete;
};

inline QWidget* CanvasWindow(const Vorlix::TW::Service::DesktopCanvas::Canvas& canvas)
{
    return QWidget::find(canvas.GetWinId().front());
}

// The prompt box shown on the canvas, if any.
inline Vorlix::TW::Service::ScreenPrompt::SelectionScreenPromptWidget* PromptBox(
    const Vorlix::TW::Service::DesktopCanvas::Canvas& canvas)
{
    QWidget* window = CanvasWindow(canvas);
    return window ? window->findChild<Vorlix::TW::Service::ScreenPrompt::SelectionScreenPromptWidget*>(
               QString(), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

} // namespace ScreenPromptTest
