#pragma once

#include <QFrame>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class Ui_ClipCollectionWidget;

namespace Timeline {
class Object;
}

namespace FilmMaker {

class ClipCollectionScene;
class ClipCollectionView;

// The clip grid of the film maker's import page: the view with its scene and the application-wide
// delete and select-all shortcuts.
class ClipCollectionWidget : public QFrame
{
    Q_OBJECT

public:
    explicit ClipCollectionWidget(QWidget* parent = nullptr);
    ~ClipCollectionWidget() override;

    void setTimeline(Timeline::Object const* timeline);
    void setSupportedFileExtensions(QSet<QString> const& extensions);
    // The new clips go to the end.
    void addFiles(QStringList const& files);
    bool hasSelection() const;

    ClipCollectionScene* scene() const { return m_scene; }
    ClipCollectionView* view() const;

public slots:
    void selectAll();
    void removeSelected();

signals:
    void selectionChanged();

private:
    std::unique_ptr<Ui_ClipCollectionWidget> m_ui;
    ClipCollectionScene* m_scene = nullptr;
};

} // namespace FilmMaker
