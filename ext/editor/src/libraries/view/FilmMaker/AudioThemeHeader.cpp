#include "AudioThemeHeader.h"

#include "SimpleAudioListModel.h"
#include "ui_AudioThemeHeader.h"

#include <libVQtUtil/HoverGroup.h>
#include <libVQtUtil/WidgetTweaks.h>

#include <QAbstractListModel>

namespace FilmMaker {

AudioThemeHeader::AudioThemeHeader(QAbstractListModel* model, QWidget* parent)
    : AbstractItemWidget(parent)
    , ui(std::make_unique<Ui_AudioThemeHeader>())
    , model(model)
{
    ui->setupUi(this);
    ui->listView->setModel(model);
    ui->listView->setItemDelegate(new AudioListDelegate(new ThemeWidgetFactory, this));
    ui->listView->setFixedHeight(0);
    if (model) {
        connect(model, &QAbstractItemModel::rowsInserted, this, [this](QModelIndex const&, int first, int last) {
            for (int row = first; row <= last; ++row)
                ui->listView->openPersistentEditor(this->model->index(row, 0));
        });
    }
    auto* hover = new Vorlix::Util::HoverGroup(this);
    hover->addItem(this);
    hover->addItem(ui->indicator);
}

AudioThemeHeader::~AudioThemeHeader() = default;

void AudioThemeHeader::updateView(QModelIndex const& index)
{
    this->index = index;
    ui->name->setOriginalText(index.data(Qt::DisplayRole).toString());
    setExpanded(index.data(SimpleAudioListModel::ExpandedRole).toBool());
    Vorlix::Util::ApplyWidgetStyle(ui->indicator, expanded ? QStringLiteral("up") : QStringLiteral("down"), "styleHint");
    emit sizeHintChanged(index);
}

void AudioThemeHeader::setExpanded(bool e)
{
    if (e == expanded)
        return;
    int height = 0;
    if (e && model) {
        for (int row = 0; row < model->rowCount(); ++row)
            height += ui->listView->sizeHintForRow(row);
    }
    ui->listView->setFixedHeight(height);
    expanded = e;
    adjustSize();
    emit sizeHintChanged(index);
}

void AudioThemeHeader::showEvent(QShowEvent* event)
{
    updateView(index);
    AbstractItemWidget::showEvent(event);
}

} // namespace FilmMaker
