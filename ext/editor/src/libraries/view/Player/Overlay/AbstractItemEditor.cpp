#include "Player/Overlay/AbstractItemEditor.h"

#include "SceneHelper.h"

#include <QWidget>

AbstractItemEditor::AbstractItemEditor(QObject* parent) : QObject(parent) {}

AbstractItemEditor::~AbstractItemEditor() = default;

void AbstractItemEditor::edit(Overlay::Item const* source)
{
    reset();
    if (source) {
        load(*source);
        m_item = *source;
    } else {
        m_item = Overlay::Item();
    }
    if (!m_editable)
        return;
    for (auto const& page : m_pages) {
        if (page)
            page->setEnabled(source != nullptr);
    }
}

SceneHelper* AbstractItemEditor::sceneHelper() const
{
    return m_sceneHelper;
}

void AbstractItemEditor::setSceneHelper(SceneHelper* helper)
{
    m_sceneHelper = helper;
}

QList<QWidget*> AbstractItemEditor::settingsPages() const
{
    QList<QWidget*> pages;
    if (!m_editable)
        return pages;
    for (auto const& page : m_pages) {
        if (page)
            pages.append(page);
    }
    return pages;
}

void AbstractItemEditor::setSettingsPages(QList<QWidget*> const& pages)
{
    m_pages.clear();
    for (QWidget* page : pages)
        m_pages.append(page);
}

void AbstractItemEditor::setPresetDuration(int) {}

QList<AbstractTool*> AbstractItemEditor::createTools(GroupDecoration*)
{
    return {};
}

void AbstractItemEditor::sendChanged()
{
    if (!isLocked())
        emit changed(this);
}
