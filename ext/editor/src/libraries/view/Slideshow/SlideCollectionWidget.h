#pragma once

#include <QFrame>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class Ui_SlideCollectionWidget;
class SlideCollectionScene;
class SlideCollectionView;

namespace Slideshow {
class Object;
}

// The photo strip of the slideshow wizard's photo page: the view with its scene and the
// application-wide select-all, delete and rotate shortcuts.
class SlideCollectionWidget : public QFrame
{
    Q_OBJECT

public:
    explicit SlideCollectionWidget(QWidget* parent = nullptr);
    ~SlideCollectionWidget() override;

    void setSlideshow(Slideshow::Object const* slideshow);
    void setSupportedFileExtensions(QSet<QString> const& extensions);
    // The new slides go to the end.
    void addFiles(QStringList const& files);
    bool hasSelection() const;

    SlideCollectionScene* scene() const { return m_scene; }
    SlideCollectionView* view() const;

public slots:
    void selectAll();
    void removeSelected();
    void rotateSelected();

signals:
    void selectionChanged();

private:
    std::unique_ptr<Ui_SlideCollectionWidget> m_ui;
    SlideCollectionScene* m_scene = nullptr;
};
