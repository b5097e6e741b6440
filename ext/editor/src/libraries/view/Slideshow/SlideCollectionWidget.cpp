#include "Slideshow/SlideCollectionWidget.h"

#include "Slideshow/SlideCollectionView.h"

#include "ui_SlideCollectionWidget.h"

SlideCollectionWidget::SlideCollectionWidget(QWidget* parent)
    : QFrame(parent)
    , m_ui(std::make_unique<Ui_SlideCollectionWidget>())
{
    m_ui->setupUi(this);
}

SlideCollectionWidget::~SlideCollectionWidget() = default;

SlideCollectionView* SlideCollectionWidget::view() const
{
    return m_ui->slideCollection;
}

void SlideCollectionWidget::setSlideshow(Slideshow::Object const*) { }

void SlideCollectionWidget::setSupportedFileExtensions(QSet<QString> const&) { }

void SlideCollectionWidget::addFiles(QStringList const&) { }

bool SlideCollectionWidget::hasSelection() const
{
    return false;
}

void SlideCollectionWidget::selectAll() { }

void SlideCollectionWidget::removeSelected() { }

void SlideCollectionWidget::rotateSelected() { }
