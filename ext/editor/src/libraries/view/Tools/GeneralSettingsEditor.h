#pragma once

#include "Tools/AbstractTimelineTool.h"

#include <QSet>

#include <memory>
#include <vector>

class AbstractPropertyEditor;
class Ui_GeneralControlPanel;

namespace GeneralSettings {
class EditableHandler;
}

// The everyday properties of the selected clips: volume, mute and normalization, speed, reverse,
// opacity, duration and the fades. It edits nothing itself: it hands the clips to the property editors
// on its form and passes the engine's load, apply and reset on to them.
class GeneralSettingsEditor : public AbstractTimelineTool
{
    Q_OBJECT
public:
    enum Mode {
        Video = 1,
        Audio = 2,
    };

    GeneralSettingsEditor(int mode, QWidget* parent);
    ~GeneralSettingsEditor() override;

    void retranslate() override;
    bool isApplied() const override { return false; }
    bool canAccept(ClipSet const& clips) const override;

    int mode() const { return m_mode; }
    std::vector<AbstractPropertyEditor*> const& propertyEditors() const { return m_editors; }

public slots:
    void clear() override { }
    void load() override;
    void apply() override;
    void reset() override;
    void scheduleApply();

private:
    bool acceptAudio(ClipSet const& clips) const;
    bool acceptVideo(ClipSet const& clips) const;
    // Rows whose editor changed a widget's enabled state while no event could tell of it follow it now.
    void syncGroups();

    std::unique_ptr<Ui_GeneralControlPanel> m_ui;
    std::vector<AbstractPropertyEditor*> m_editors;
    // The editors that asked for an apply since the last one.
    QSet<QObject*> m_pending;
    int const m_mode;
    std::vector<GeneralSettings::EditableHandler*> m_groups;
};
