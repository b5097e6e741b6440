#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QComboBox;
class QSpinBox;

namespace Vorlix::TW::Service::AreaSelector {
struct Area;
}

namespace Vorlix::Tarnwell::UI {

// Drives the capture-area controls of the configuring panel: the list of displays and preset sizes and the two
// size spin boxes. It only reports the user's choices through the callbacks; the widgets stay the panel's.
class PresetViewController
{
public:
    // Item data roles of the list's entries.
    enum Role
    {
        RectRole = Qt::UserRole + 1,  // 257: a display's geometry, a preset's origin rectangle, the custom area
        GroupRole = Qt::UserRole + 2, // 258: 0 for displays and the custom entry
        CopyTextRole = Qt::UserRole + 4, // 260
    };

    PresetViewController(QComboBox* presetList, QSpinBox* widthSize, QSpinBox* heightSize);
    ~PresetViewController();

    PresetViewController(PresetViewController const&) = delete;
    PresetViewController& operator=(PresetViewController const&) = delete;

    void Retranslate();
    void SetCallbackOnAreaSelected(std::function<void(QRect)> callback);
    void SetCallbackOnAreaRequest(std::function<void(QSize)> callback);
    void SetSelectedArea(Vorlix::TW::Service::AreaSelector::Area const& area);
    void SetTemporaryArea(Vorlix::TW::Service::AreaSelector::Area const& area);

    // A display's entry text: its name without the Windows device prefix.
    static QString DisplayText(QString const& screenName);

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Vorlix::Tarnwell::UI
