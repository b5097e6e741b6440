#include "Slideshow/SlideCollectionWidget.h"

#include "Slideshow/SlideCollectionScene.h"
#include "Slideshow/SlideCollectionView.h"

#include "ui_SlideCollectionWidget.h"

#include <QKeySequence>
#include <QShortcut>

SlideCollectionWidget::SlideCollectionWidget(QWidget* parent)
    : QFrame(parent)
    , m_ui(std::make_unique<Ui_SlideCollectionWidget>())
{
    m_ui->setupUi(this);
    m_scene = new SlideCollectionScene(m_ui->slideCollection);
    m_ui->slideCollection->setScene(m_scene);

    auto const bind = [this](QKeySequence const& key, void (SlideCollectionWidget::*slot)()) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::ApplicationShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    bind(QKeySequence::SelectAll, &SlideCollectionWidget::selectAll);
    bind(QKeySequence::Delete, &SlideCollectionWidget::removeSelected);
    // Qt's Ctrl is the Command key on macOS.
    bind(QKeySequence(Qt::CTRL + Qt::Key_R), &SlideCollectionWidget::rotateSelected);
    bind(QKeySequence(Qt::Key_Backspace), &SlideCollectionWidget::removeSelected);
    bind(QKeySequence(Qt::CTRL + Qt::Key_Backspace), &SlideCollectionWidget::removeSelected);

    connect(m_scene, &QGraphicsScene::selectionChanged, this, &SlideCollectionWidget::selectionChanged);
}

SlideCollectionWidget::~SlideCollectionWidget() = default;

SlideCollectionView* SlideCollectionWidget::view() const
{
    return m_ui->slideCollection;
}

void SlideCollectionWidget::setSlideshow(Slideshow::Object const* slideshow)
{
    m_scene->setSlideshow(slideshow);
}

void SlideCollectionWidget::setSupportedFileExtensions(QSet<QString> const& extensions)
{
    m_scene->setSupportedExtensions(extensions);
}

void SlideCollectionWidget::addFiles(QStringList const& files)
{
    m_scene->addFiles(files, -1);
}

bool SlideCollectionWidget::hasSelection() const
{
    return m_scene->hasSelection();
}

void SlideCollectionWidget::selectAll()
{
    m_scene->selectAll();
}

void SlideCollectionWidget::removeSelected()
{
    m_scene->removeSelected();
}

void SlideCollectionWidget::rotateSelected()
{
    m_scene->rotateSelected();
}
