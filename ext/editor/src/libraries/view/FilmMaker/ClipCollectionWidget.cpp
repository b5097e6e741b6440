#include "FilmMaker/ClipCollectionWidget.h"

#include "FilmMaker/ClipCollectionScene.h"
#include "FilmMaker/ClipCollectionView.h"

#include "ui_ClipCollectionWidget.h"

#include <QKeySequence>
#include <QShortcut>

namespace FilmMaker {

ClipCollectionWidget::ClipCollectionWidget(QWidget* parent)
    : QFrame(parent)
    , m_ui(std::make_unique<Ui_ClipCollectionWidget>())
{
    m_ui->setupUi(this);
    m_scene = new ClipCollectionScene(m_ui->clipCollection);
    m_ui->clipCollection->setScene(m_scene);

    auto const bind = [this](QKeySequence const& key, void (ClipCollectionWidget::*slot)()) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::ApplicationShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    bind(QKeySequence::SelectAll, &ClipCollectionWidget::selectAll);
    bind(QKeySequence::Delete, &ClipCollectionWidget::removeSelected);
    bind(QKeySequence(Qt::Key_Backspace), &ClipCollectionWidget::removeSelected);
    // Command+Backspace on macOS, where Qt's Ctrl is the Command key.
    bind(QKeySequence(Qt::CTRL + Qt::Key_Backspace), &ClipCollectionWidget::removeSelected);

    connect(m_scene, &QGraphicsScene::selectionChanged, this, &ClipCollectionWidget::selectionChanged);
}

ClipCollectionWidget::~ClipCollectionWidget() = default;

ClipCollectionView* ClipCollectionWidget::view() const
{
    return m_ui->clipCollection;
}

void ClipCollectionWidget::setTimeline(Timeline::Object const* timeline)
{
    m_scene->setTimeline(timeline);
}

void ClipCollectionWidget::setSupportedFileExtensions(QSet<QString> const& extensions)
{
    m_scene->setSupportedExtensions(extensions);
}

void ClipCollectionWidget::addFiles(QStringList const& files)
{
    m_scene->addFiles(files, -1);
}

bool ClipCollectionWidget::hasSelection() const
{
    return m_scene->hasSelection();
}

void ClipCollectionWidget::selectAll()
{
    m_scene->selectAll();
}

void ClipCollectionWidget::removeSelected()
{
    m_scene->removeSelected();
}

} // namespace FilmMaker
