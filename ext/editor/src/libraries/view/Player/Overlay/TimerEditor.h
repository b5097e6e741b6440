#pragma once

#include "Player/Overlay/TitleEditor.h"

// Edits a timer item: a read-only title whose text is the running time.
class TimerEditor : public TitleEditor
{
    Q_OBJECT
public:
    explicit TimerEditor(QObject* parent = nullptr);
    ~TimerEditor() override;

public slots:
    void retranslate() override;
    void load(Overlay::Item const& item) override;
    void setPresetDuration(int ms) override;
    void reset() override;
    void updatePanel() override;
};
