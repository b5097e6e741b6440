#pragma once

#include "VPageStack.h"

// Stacked widget that can size itself to its current page.
class VStackedWidget : public VPageStack
{
    Q_OBJECT
    Q_PROPERTY(bool autoFit READ autoFit WRITE setAutoFit)

public:
    explicit VStackedWidget(QWidget* parent = nullptr);

    bool autoFit() const { return m_autoFit; }
    void setAutoFit(bool on);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void fitToContent();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_autoFit = true;
};
