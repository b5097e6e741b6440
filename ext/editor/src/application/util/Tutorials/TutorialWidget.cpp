#include "util/Tutorials/TutorialWidget.h"

#include "ui_TutorialWidget.h"

#include "Collection/CollectionItemBase.h"
#include "Collection/CollectionScenes.h"
#include "Collection/CollectionView.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QVector>

namespace {

// Registers "collectionFirstItem": the preview of the catalogue's second visible tile. The view and the
// scene are checked: a window without them, or with another kind of catalogue there, gets no tile
// highlight.
template <class Scene> void highlightSecondTile(TutorialWidget* page, QString const& viewId)
{
    QPointer<CollectionView> view = qobject_cast<CollectionView*>(page->findTutorialWidget(viewId));
    if (!view)
        return;
    QPointer<Scene> scene = qobject_cast<Scene*>(view->scene());
    if (!scene)
        return;
    page->highlightRect(QStringLiteral("collectionFirstItem"), [page, view, scene]() -> QRect {
        if (!view || !scene)
            return QRect();
        QList<EditorCollection::CollectionItemBase*> const tiles = scene->currentItems();
        if (tiles.size() < 2)
            return QRect();
        // Scene coordinates are taken as view coordinates: the tutorial shows the catalogue unscrolled.
        QPoint const origin = page->mapRectToParent(view).topLeft();
        EditorCollection::CollectionItemBase const* tile = tiles.at(1);
        QPointF const at = tile->mapToScene(QPointF(0, 0));
        return QRectF(
            origin.x() + at.x(), origin.y() + at.y(), tile->previewSize().width(), tile->previewSize().height())
            .toAlignedRect();
    });
}

template <class Scene> QLabel* buildCataloguePage(TutorialWidget* page, QString const& tabId, QString const& viewId)
{
    auto* drop = new QLabel(page);
    drop->setObjectName(QStringLiteral("dropArrow"));
    page->highlightWidgets({QStringLiteral("timelineView"), tabId});
    highlightSecondTile<Scene>(page, viewId);
    return drop;
}

// At the bottom-right corner of the highlighted tile.
void placeDropArrow(TutorialWidget const* page, QLabel* drop)
{
    QRect const tile = page->rectByID(QStringLiteral("collectionFirstItem"));
    drop->move(tile.right(), tile.bottom());
}

} // namespace

TutorialWidget::TutorialWidget(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::TutorialWidget)
{
    m_ui->setupUi(this);
    parse(parent);
}

TutorialWidget::~TutorialWidget() = default;

QString TutorialWidget::tutorialName() const
{
    return QString();
}

void TutorialWidget::adjustPositions()
{
    QToolButton* close = m_ui->closeButton;
    close->adjustSize();
    // Under the right end of the menu bar; without one, the corner of an empty strip along the top.
    int right = width() - 1;
    int bottom = -1;
    if (QWidget const* menuBar = findTutorialWidget(QStringLiteral("menuBar"))) {
        QRect const bar = mapRectToParent(menuBar);
        right = bar.right();
        bottom = bar.bottom();
    }
    close->move(right - close->width(), bottom);
}

void TutorialWidget::retranslate()
{ }

void TutorialWidget::parse(QWidget* w)
{
    if (!w)
        return;
    QVariant const id = w->property("tutorialID");
    if (!id.isNull())
        m_widgets.insert(id.toString(), w);
    for (QObject* child : w->children()) {
        if (child->isWidgetType())
            parse(static_cast<QWidget*>(child));
    }
}

QWidget* TutorialWidget::findTutorialWidget(QString const& id) const
{
    return m_widgets.value(id);
}

QRect TutorialWidget::mapRectToParent(QWidget const* w) const
{
    QWidget const* base = parentWidget() ? parentWidget() : this;
    QRect const contents = w->contentsRect();
    return QRect(w->mapToGlobal(contents.topLeft()) - base->mapToGlobal(QPoint(0, 0)), contents.size());
}

void TutorialWidget::highlightWidget(QString const& id, QWidget* w)
{
    QPointer<QWidget> const followed = w;
    highlightRect(id, [this, followed]() -> QRect {
        if (!followed)
            return QRect();
        // One pixel less at the right and bottom: the stroked outline ends on the contents rectangle.
        return mapRectToParent(followed).adjusted(0, 0, -1, -1);
    });
}

void TutorialWidget::highlightWidgets(QStringList const& ids)
{
    for (QString const& id : ids) {
        if (QWidget* w = findTutorialWidget(id))
            highlightWidget(id, w);
    }
}

void TutorialWidget::highlightRect(QString const& id, std::function<QRect()> const& rect)
{
    m_rects.insert(id, rect);
}

QRect TutorialWidget::rectByID(QString const& id) const
{
    auto const found = m_rects.constFind(id);
    return found == m_rects.constEnd() ? QRect() : (*found)();
}

void TutorialWidget::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        QPainterPath shadow;
        shadow.addRect(QRectF(0, 0, width(), height()));
        QVector<QRect> holes;
        holes.reserve(m_rects.size());
        // In ascending id order. A null rectangle highlights nothing: no hole, and no stray outline dot.
        for (auto const& rect : qAsConst(m_rects)) {
            QRect const hole = rect();
            if (!hole.isNull())
                holes.append(hole);
        }
        for (QRect const& hole : qAsConst(holes)) {
            QPainterPath cut;
            cut.addRect(QRectF(hole.topLeft(), hole.size()));
            shadow = shadow.subtracted(cut);
        }
        painter.fillPath(shadow, QBrush(m_shadowColor));
        QPen pen(m_highlightColor);
        pen.setWidth(1);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRects(holes);
    }
    QWidget::paintEvent(event);
}

void TutorialWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    adjustPositions();
}

void TutorialWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        retranslate();
        if (isVisible())
            adjustPositions();
    }
}

// The first start.

TutorialEditorStart::TutorialEditorStart(QWidget* parent)
    : TutorialWidget(parent)
    , m_addFilesArrow(new QLabel(this))
    , m_timelineArrow(new QLabel(this))
    , m_videoCamArrow(new QLabel(this))
{
    highlightWidgets(
        {QStringLiteral("addMediaButton"), QStringLiteral("recordVideoButton"), QStringLiteral("timelineView")});
    m_addFilesArrow->setObjectName(QStringLiteral("addFilesArrow"));
    m_timelineArrow->setObjectName(QStringLiteral("timelineArrow"));
    m_videoCamArrow->setObjectName(QStringLiteral("videoCamArrow"));
    retranslate();
}

QString TutorialEditorStart::tutorialName() const
{
    return QStringLiteral("PAGE_1");
}

void TutorialEditorStart::adjustPositions()
{
    TutorialWidget::adjustPositions();
    // Below the middle of the add button.
    QRect r = rectByID(QStringLiteral("addMediaButton"));
    m_addFilesArrow->adjustSize();
    m_addFilesArrow->move(r.center().x(), r.center().y() + r.height() / 2);
    // Right of the record button, centred on it.
    r = rectByID(QStringLiteral("recordVideoButton"));
    m_videoCamArrow->adjustSize();
    m_videoCamArrow->move(r.center().x() + r.width() / 2, r.center().y() - m_videoCamArrow->height() / 2);
    // Centred on the timeline.
    r = rectByID(QStringLiteral("timelineView"));
    m_timelineArrow->adjustSize();
    m_timelineArrow->move(
        r.center().x() - (m_timelineArrow->width() - 1) / 2, r.center().y() - (m_timelineArrow->height() - 1) / 2);
}

void TutorialEditorStart::retranslate()
{
    m_addFilesArrow->setText(tr("Add videos, photos, and audio files"));
    m_timelineArrow->setText(tr("All your clips will appear on the Timeline, where you can arrange them"));
    m_videoCamArrow->setText(tr("Capture videos from a camera"));
    m_addFilesArrow->adjustSize();
    m_timelineArrow->adjustSize();
    m_videoCamArrow->adjustSize();
}

// The first clips.

TutorialClipsAvailable::TutorialClipsAvailable(QWidget* parent)
    : TutorialWidget(parent)
    , m_editPanelArrow(new QLabel(this))
    , m_toolsArrow(new QLabel(this))
    , m_exportArrow(new QLabel(this))
{
    highlightWidgets({QStringLiteral("navigationPanel"), QStringLiteral("editPanel"), QStringLiteral("exportButton")});
    m_editPanelArrow->setObjectName(QStringLiteral("editPanelArrow"));
    m_toolsArrow->setObjectName(QStringLiteral("toolsArrow"));
    m_exportArrow->setObjectName(QStringLiteral("exportArrow"));
    retranslate();
}

QString TutorialClipsAvailable::tutorialName() const
{
    return QStringLiteral("PAGE_2");
}

void TutorialClipsAvailable::adjustPositions()
{
    TutorialWidget::adjustPositions();
    // Right of the navigation panel and of the edit panel, centred on each.
    QRect r = rectByID(QStringLiteral("navigationPanel"));
    m_toolsArrow->adjustSize();
    m_toolsArrow->move(r.center().x() + r.width() / 2, r.center().y() - m_toolsArrow->height() / 2);
    r = rectByID(QStringLiteral("editPanel"));
    m_editPanelArrow->adjustSize();
    m_editPanelArrow->move(r.center().x() + r.width() / 2, r.center().y() - m_editPanelArrow->height() / 2);
    // Its right edge at the export button's centre (past the label's own margin), whatever the text's
    // length, and its bottom on the timeline's bottom row; without a timeline it stays where it is.
    r = rectByID(QStringLiteral("exportButton"));
    m_exportArrow->adjustSize();
    QWidget const* timeline = findTutorialWidget(QStringLiteral("timelineView"));
    if (!timeline)
        return;
    int const bottom = mapRectToParent(timeline).bottom();
    int const margin = m_exportArrow->contentsMargins().left();
    m_exportArrow->move(r.center().x() + margin - (m_exportArrow->width() - 1), bottom - (m_exportArrow->height() - 1));
}

void TutorialClipsAvailable::retranslate()
{
    m_editPanelArrow->setText(tr("Editing tools"));
    m_toolsArrow->setText(tr("Libraries and special effects"));
    m_exportArrow->setText(tr("Click here to save your project as a video file"));
    m_editPanelArrow->adjustSize();
    m_toolsArrow->adjustSize();
    m_exportArrow->adjustSize();
}

// The catalogue pages.

TutorialEffectsPage::TutorialEffectsPage(QWidget* parent)
    : TutorialWidget(parent)
    , m_dropArrow(buildCataloguePage<EditorCollection::EffectScene>(
          this, QStringLiteral("effectsButton"), QStringLiteral("effectCollectionWidget")))
{
    retranslate();
}

void TutorialEffectsPage::adjustPositions()
{
    TutorialWidget::adjustPositions();
    placeDropArrow(this, m_dropArrow);
}

void TutorialEffectsPage::retranslate()
{
    m_dropArrow->setText(tr("To apply an effect, drag it onto a clip"));
    m_dropArrow->adjustSize();
}

TutorialTransitionsPage::TutorialTransitionsPage(QWidget* parent)
    : TutorialWidget(parent)
    , m_dropArrow(buildCataloguePage<EditorCollection::TransitionScene>(
          this, QStringLiteral("transitionsButton"), QStringLiteral("transitionCollectionWidget")))
{
    retranslate();
}

void TutorialTransitionsPage::adjustPositions()
{
    TutorialWidget::adjustPositions();
    placeDropArrow(this, m_dropArrow);
}

void TutorialTransitionsPage::retranslate()
{
    m_dropArrow->setText(tr("To add a transition, drag it between the clips you want to join"));
    m_dropArrow->adjustSize();
}

TutorialTitlesPage::TutorialTitlesPage(QWidget* parent)
    : TutorialWidget(parent)
    , m_dropArrow(buildCataloguePage<EditorCollection::TitleScene>(
          this, QStringLiteral("titlesButton"), QStringLiteral("titleCollectionWidget")))
{
    retranslate();
}

void TutorialTitlesPage::adjustPositions()
{
    TutorialWidget::adjustPositions();
    placeDropArrow(this, m_dropArrow);
}

void TutorialTitlesPage::retranslate()
{
    m_dropArrow->setText(tr("To add a title, drag it onto the title track"));
    m_dropArrow->adjustSize();
}

TutorialCalloutsPage::TutorialCalloutsPage(QWidget* parent)
    : TutorialWidget(parent)
    , m_dropArrow(buildCataloguePage<EditorCollection::TitleScene>(
          this, QStringLiteral("calloutsButton"), QStringLiteral("calloutCollectionWidget")))
{
    retranslate();
}

void TutorialCalloutsPage::adjustPositions()
{
    TutorialWidget::adjustPositions();
    placeDropArrow(this, m_dropArrow);
}

void TutorialCalloutsPage::retranslate()
{
    m_dropArrow->setText(tr("To add a callout, drag it onto the title track"));
    m_dropArrow->adjustSize();
}

TutorialStickersPage::TutorialStickersPage(QWidget* parent)
    : TutorialWidget(parent)
    , m_dropArrow(buildCataloguePage<EditorCollection::TitleScene>(
          this, QStringLiteral("stickersButton"), QStringLiteral("stickerCollectionWidget")))
{
    retranslate();
}

void TutorialStickersPage::adjustPositions()
{
    TutorialWidget::adjustPositions();
    placeDropArrow(this, m_dropArrow);
}

void TutorialStickersPage::retranslate()
{
    m_dropArrow->setText(tr("To add a sticker, drag it onto the title track"));
    m_dropArrow->adjustSize();
}
