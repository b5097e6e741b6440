#pragma once

#include "Player/Overlay/TitleEditor.h"

class TimerItem;

namespace Ui {
class TimerPanel;
class TimerCommonPanel;
class BackgroundColorPicker;
} // namespace Ui

// Edits a timer item: a read-only title whose text is the running time, with the value it starts from,
// counting down, its time format and its background colour. A countdown shows the value it begins with,
// the stored start time plus the preset's duration.
class TimerEditor : public TitleEditor
{
    Q_OBJECT
public:
    // The time formats offered, in Qt's time format letters.
    static QStringList const& formats();

    explicit TimerEditor(QObject* parent = nullptr);
    ~TimerEditor() override;

public slots:
    void retranslate() override;
    void load(Overlay::Item const& item) override;
    void setPresetDuration(int ms) override;
    void reset() override;
    void updatePanel() override;
    // The start time edit shows the settings' start (a countdown: plus the preset duration), at least 0.
    void updateShowTime();
    // The settings' start time follows the start time edit (a countdown: minus the preset duration).
    void updateStartTime();

private:
    void replaceText(QString const& text);
    void formatChosen(QString const& format);
    void countdownToggled(int state);
    void startTimeEdited();
    void backgroundChosen(QColor const& color);

    std::unique_ptr<Ui::TimerPanel> m_timerUi;
    QPointer<QWidget> m_timerPage;
    std::unique_ptr<Ui::TimerCommonPanel> m_commonUi;
    QPointer<QWidget> m_commonPage;
    std::unique_ptr<Ui::BackgroundColorPicker> m_backgroundUi;
    QPointer<QWidget> m_background;
    QPointer<TimerItem> m_timerItem;
    int m_presetDuration = 0;
};
