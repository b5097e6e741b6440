#pragma once

#include <QColor>
#include <QWidget>

namespace Vorlix::TW::Service::AreaSelector {

// Never shown: carries the selector's colours, widths and blink period, so a style sheet can set them as
// properties of "desktopAreaSelectorStyle".
class DesktopAreaSelectorStyle : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor backgroundColor READ GetBackgroundColor WRITE SetBackgroundColor)
    Q_PROPERTY(QColor defaultBorderColor READ GetDefaultBorderColor WRITE SetDefaultBorderColor)
    Q_PROPERTY(int defaultBorderWidth READ GetDefaultBorderWidth WRITE SetDefaultBorderWidth)
    Q_PROPERTY(int borderMargin READ GetBorderMargin WRITE SetBorderMargin)
    Q_PROPERTY(int blinkingTimeout READ GetBlinkingTimeout WRITE SetBlinkingTimeout)
    Q_PROPERTY(QColor firstBlinkingColor READ GetFirstBlinkingColor WRITE SetFirstBlinkingColor)
    Q_PROPERTY(QColor secondBlinkingColor READ GetSecondBlinkingColor WRITE SetSecondBlinkingColor)
    Q_PROPERTY(int blinkingBorderWidth READ GetBlinkingBorderWidth WRITE SetBlinkingBorderWidth)
    Q_PROPERTY(QColor magnifierColor READ GetMagnifierColor WRITE SetMagnifierColor)
    Q_PROPERTY(QColor magnifierBorderColor READ GetMagnifierBorderColor WRITE SetMagnifierBorderColor)
    Q_PROPERTY(int magnifierBorderWidth READ GetMagnifierBorderWidth WRITE SetMagnifierBorderWidth)
public:
    explicit DesktopAreaSelectorStyle(QWidget* parent = nullptr);

    QColor GetBackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(QColor const& value);
    QColor GetDefaultBorderColor() const { return defaultBorderColor_; }
    void SetDefaultBorderColor(QColor const& value);
    int GetDefaultBorderWidth() const { return defaultBorderWidth_; }
    void SetDefaultBorderWidth(int value);
    int GetBorderMargin() const { return borderMargin_; }
    void SetBorderMargin(int value);
    int GetBlinkingTimeout() const { return blinkingTimeout_; }
    void SetBlinkingTimeout(int value);
    QColor GetFirstBlinkingColor() const { return firstBlinkingColor_; }
    void SetFirstBlinkingColor(QColor const& value);
    QColor GetSecondBlinkingColor() const { return secondBlinkingColor_; }
    void SetSecondBlinkingColor(QColor const& value);
    int GetBlinkingBorderWidth() const { return blinkingBorderWidth_; }
    void SetBlinkingBorderWidth(int value);
    QColor GetMagnifierColor() const { return magnifierColor_; }
    void SetMagnifierColor(QColor const& value);
    QColor GetMagnifierBorderColor() const { return magnifierBorderColor_; }
    void SetMagnifierBorderColor(QColor const& value);
    int GetMagnifierBorderWidth() const { return magnifierBorderWidth_; }
    void SetMagnifierBorderWidth(int value);

private:
    QColor backgroundColor_ = QColor(0, 0, 0, 90);
    QColor defaultBorderColor_ = QColor("#fbb84b");
    int defaultBorderWidth_ = 4;
    int borderMargin_ = 2;
    int blinkingTimeout_ = 1000;
    QColor firstBlinkingColor_ = QColor(Qt::red);
    QColor secondBlinkingColor_ = QColor(Qt::lightGray);
    int blinkingBorderWidth_ = 1;
    QColor magnifierColor_ = QColor(180, 180, 180, 120);
    QColor magnifierBorderColor_ = QColor(50, 57, 73, 255);
    int magnifierBorderWidth_ = 2;
};

} // namespace Vorlix::TW::Service::AreaSelector
