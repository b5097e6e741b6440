#pragma once

#include "Collection/CollectionWidget.h"

#include <QMap>

#include <string>

namespace EditorCollection {
class EffectScene;
class ImportScene;
class TitleScene;
class TransitionScene;
} // namespace EditorCollection

// The catalogue pages of the workspace: each creates the scene of its catalogue on its view and keeps
// it (the workspace binds it to its preview object). All but the import page offer favourites.

// Import content. Chosen categories show a widget of their own in place of the tiles.
class ImportCollectionWidget : public CollectionWidget
{
    Q_OBJECT
public:
    explicit ImportCollectionWidget(QWidget* parent = nullptr);
    ~ImportCollectionWidget() override;

    EditorCollection::ImportScene* importScene() const { return m_scene; }

    // The widget joins the page stack (not shown yet); one registered earlier for the category leaves
    // the stack but is not deleted.
    void registerWidget(std::string const& category, QWidget* widget);

public slots:
    void updateCategoryFilter() override;

private:
    EditorCollection::ImportScene* m_scene = nullptr;
    QMap<std::string, QWidget*> m_widgets;
};

class TransitionCollectionWidget : public CollectionWidget
{
    Q_OBJECT
public:
    explicit TransitionCollectionWidget(QWidget* parent = nullptr);

    EditorCollection::TransitionScene* transitionScene() const { return m_scene; }

private:
    EditorCollection::TransitionScene* m_scene = nullptr;
};

class TitleCollectionWidget : public CollectionWidget
{
    Q_OBJECT
public:
    explicit TitleCollectionWidget(QWidget* parent = nullptr);

    EditorCollection::TitleScene* titleScene() const { return m_scene; }

private:
    EditorCollection::TitleScene* m_scene = nullptr;
};

class CalloutCollectionWidget : public CollectionWidget
{
    Q_OBJECT
public:
    explicit CalloutCollectionWidget(QWidget* parent = nullptr);

    EditorCollection::TitleScene* titleScene() const { return m_scene; }

private:
    EditorCollection::TitleScene* m_scene = nullptr;
};

class StickerCollectionWidget : public CollectionWidget
{
    Q_OBJECT
public:
    explicit StickerCollectionWidget(QWidget* parent = nullptr);

    EditorCollection::TitleScene* titleScene() const { return m_scene; }

private:
    EditorCollection::TitleScene* m_scene = nullptr;
};

// Video effects.
class EffectCollectionWidget : public CollectionWidget
{
    Q_OBJECT
public:
    explicit EffectCollectionWidget(QWidget* parent = nullptr);

    EditorCollection::EffectScene* effectScene() const { return m_scene; }

private:
    EditorCollection::EffectScene* m_scene = nullptr;
};
