#include "AudioListDelegate.h"

#include "AudioListModel.h"
#include "AudioWidget.h"

AudioListDelegate::AudioListDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_template(std::make_unique<AudioWidget>(QModelIndex(), nullptr))
{ }

AudioListDelegate::~AudioListDelegate() = default;

QSize AudioListDelegate::sizeHint(QStyleOptionViewItem const&, QModelIndex const&) const
{
    return m_template->sizeHint();
}

QWidget* AudioListDelegate::createEditor(QWidget* parent, QStyleOptionViewItem const&, QModelIndex const& index) const
{
    auto* editor = new AudioWidget(index, parent);
    if (auto* model = qobject_cast<AudioListModel*>(const_cast<QAbstractItemModel*>(index.model()))) {
        connect(editor, &AudioWidget::removeRequested, model, &AudioListModel::removeItem);
        connect(editor, &AudioWidget::changeRequested, model, &AudioListModel::changeItem);
    }
    return editor;
}

void AudioListDelegate::setEditorData(QWidget* editor, QModelIndex const& index) const
{
    if (!index.isValid())
        return;
    if (auto* row = qobject_cast<AudioWidget*>(editor))
        row->updateView();
}
