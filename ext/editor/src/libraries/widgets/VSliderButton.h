#pragma once

#include <QWidget>

#include <memory>

class QSlider;
class QFrame;
class QStackedWidget;

// Level button: five stacked icon buttons whose visible one follows a value 0..100, and a pop-up vertical
// slider above the button that changes the value; it can mute and restore the value.
class VSliderButton : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool onTop READ isOnTop WRITE setOnTop)
    Q_PROPERTY(bool shadow READ hasShadow WRITE setShadow)
    Q_PROPERTY(int sliderHeight READ sliderHeight WRITE setSliderHeight)

public:
    explicit VSliderButton(QWidget* parent = nullptr);
    ~VSliderButton() override;

    int value() const;
    bool isOn() const;
    int currentPage() const;
    void setButtonState(bool checked);

    bool isOnTop() const;
    void setOnTop(bool onTop);
    bool hasShadow() const;
    void setShadow(bool shadow);
    int sliderHeight() const;
    void setSliderHeight(int height);

    QSlider* slider() const;
    QFrame* sliderFrame() const;
    QStackedWidget* stack() const;

public slots:
    void setValue(int value);
    void toggle();
    void toggle(bool on);

signals:
    void valueChanged(int value);
    void toggled(bool on);

protected slots:
    void showSlider();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
