#pragma once

#include <QWidget>

namespace Vorlix::Tarnwell {

// Shows a number of seconds in large figures, fitted to the widget.
class CountdownIndicatorWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CountdownIndicatorWidget(QWidget* parent = nullptr);

    void SetSeconds(unsigned long long seconds);
    unsigned long long GetSeconds() const;
    // What is painted.
    QString Text() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    unsigned long long m_seconds = 0;
};

} // namespace Vorlix::Tarnwell
