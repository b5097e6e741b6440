#pragma once

#include "Overlay/Item.h"
#include "Utility/RecursiveBoolLock.h"

#include <QList>
#include <QObject>
#include <QPointer>

class AbstractTool;
class GroupDecoration;
class QGraphicsItem;
class QWidget;
class SceneHelper;

// Edits one item of an overlay preset on the editing scene: puts a scene item for it there, offers
// settings pages that the preset editor places in its feature tabs (each page names its feature in
// the dynamic property "featureType"), and gives the edited item back on store(). The editor is its
// own change lock: while it is held, sendChanged() is silent, so filling the pages reports nothing.
class AbstractItemEditor : public QObject, public Vorlix::RecursiveBoolLock
{
    Q_OBJECT
public:
    explicit AbstractItemEditor(QObject* parent = nullptr);
    ~AbstractItemEditor() override;

    // Drops the scene item, then builds it from `source` (null: no item; the pages are disabled).
    void edit(Overlay::Item const* source);

    // The item last handed to edit(); a default one before and after edit(nullptr).
    Overlay::Item const& item() const { return m_item; }

    SceneHelper* sceneHelper() const;
    void setSceneHelper(SceneHelper* helper);

    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }

    // The pages of an editable item; none for an item the user may not edit.
    QList<QWidget*> settingsPages() const;

    virtual QGraphicsItem* editorItem() const = 0;

public slots:
    virtual void retranslate() = 0;
    virtual void load(Overlay::Item const& item) = 0;
    virtual Overlay::Item store() = 0;
    virtual void setPresetDuration(int ms);
    // Tools for the decoration over this editor's item alone, parented to it; none: the defaults.
    virtual QList<AbstractTool*> createTools(GroupDecoration* decoration);
    virtual void reset() = 0;

    void sendChanged();

signals:
    void changed(AbstractItemEditor* editor);

protected:
    void setSettingsPages(QList<QWidget*> const& pages);

private:
    Overlay::Item m_item;
    QPointer<SceneHelper> m_sceneHelper;
    QList<QPointer<QWidget>> m_pages;
    bool m_editable = true;
};
