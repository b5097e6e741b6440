#include "AudioListDelegate.h"

#include "AudioWidgets.h"

#include <QPointer>

namespace FilmMaker {

AbstractItemWidget::AbstractItemWidget(QWidget* parent)
    : QFrame(parent)
{ }

AbstractItemWidget::~AbstractItemWidget()
{
    pendingActions.clear();
}

AbstractItemWidget* PlaybackWidgetFactory::createItemWidget(QWidget* parent)
{
    return new AudioPlaybackWidget(parent);
}

AbstractItemWidget* ThemeWidgetFactory::createItemWidget(QWidget* parent)
{
    return new AudioThemeWidget(parent);
}

AudioListDelegate::AudioListDelegate(IItemWidgetFactory* factory, QObject* parent)
    : QStyledItemDelegate(parent)
    , factory(factory)
{
    connect(this, &AudioListDelegate::sizeHintChangedInner, this, &QAbstractItemDelegate::sizeHintChanged);
}

AudioListDelegate::~AudioListDelegate()
{
    delete factory;
}

QSize AudioListDelegate::sizeHint(QStyleOptionViewItem const& option, QModelIndex const& index) const
{
    if (cachedSizeHint == QSize(0, 0))
        cachedSizeHint = QStyledItemDelegate::sizeHint(option, index);
    return cachedSizeHint;
}

QWidget* AudioListDelegate::createEditor(QWidget* parent, QStyleOptionViewItem const&, QModelIndex const& index) const
{
    AbstractItemWidget* editor = factory->createItemWidget(parent);
    connect(editor, &AbstractItemWidget::commitDataRequested, this, &QAbstractItemDelegate::commitData);
    connect(editor, &AbstractItemWidget::sizeHintChanged, this, &QAbstractItemDelegate::sizeHintChanged);
    cachedSizeHint = editor->sizeHint();
    emit sizeHintChangedInner(index);
    return editor;
}

void AudioListDelegate::setEditorData(QWidget* editor, QModelIndex const& index) const
{
    auto* item = qobject_cast<AbstractItemWidget*>(editor);
    if (!index.isValid() || !item)
        return;
    item->updateView(index);
    cachedSizeHint = item->sizeHint();
    emit sizeHintChangedInner(index);
}

void AudioListDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, QModelIndex const& index) const
{
    QPointer<AbstractItemWidget> item = qobject_cast<AbstractItemWidget*>(editor);
    if (!item)
        return;
    // An action may change the model, which updates or even releases this editor under us.
    std::deque<AbstractItemWidget::Action> const actions = item->pendingActions;
    QPersistentModelIndex const row(index);
    for (AbstractItemWidget::Action const& action : actions)
        action(model, row);
    if (item)
        item->pendingActions.clear();
}

void AudioListDelegate::updateEditorGeometry(
    QWidget* editor, QStyleOptionViewItem const& option, QModelIndex const& index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    cachedSizeHint = editor->sizeHint();
}

} // namespace FilmMaker
