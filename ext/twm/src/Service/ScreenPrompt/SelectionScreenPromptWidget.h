#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

#include <memory>

namespace Vorlix::TW::Service::ScreenPrompt {

// The prompt box: title, animation, a "do not show" check box and a close button. The animation and the colour
// that dims the desktop come from the style (properties moviePath and backgroundColor).
class SelectionScreenPromptWidget : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QString moviePath READ GetMoviePath WRITE SetMoviePath)
    Q_PROPERTY(QColor backgroundColor READ GetBackgroundColor WRITE SetBackgroundColor)

public:
    explicit SelectionScreenPromptWidget(QWidget* parent = nullptr);
    ~SelectionScreenPromptWidget() override;

    QString GetMoviePath() const;
    // Restarts the animation from the new file when the box is shown.
    void SetMoviePath(const QString& path);
    // Invalid until the style sets it.
    QColor GetBackgroundColor() const;
    void SetBackgroundColor(const QColor& color);

signals:
    void DontShowStateChanged(int state);
    void CloseRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Vorlix::TW::Service::ScreenPrompt
