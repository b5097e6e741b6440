#pragma once

#include <QFrame>

#include <memory>

namespace Ui {
class ControlPanelHeader;
}

// The bar that stands for one tool in the toolset's overview: the tool's title as a wide flat button
// and an indicator of whether the tool's setting is on the selected clips.
class ControlPanelHeader : public QFrame
{
    Q_OBJECT
public:
    explicit ControlPanelHeader(QWidget* parent);
    ~ControlPanelHeader() override;

public slots:
    void setText(QString const& text);
    // Restyles the indicator at once: rules of the style sheet select on its property "applied".
    void setApplied(bool applied);

signals:
    // The indicator was released while the setting is on.
    void resetRequested();
    // The user asked to open the tool.
    void activated();

protected:
    void changeEvent(QEvent* event) override;

private:
    void nameIndicator();

    std::unique_ptr<Ui::ControlPanelHeader> m_ui;
};
