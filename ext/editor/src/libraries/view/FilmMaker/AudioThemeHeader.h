#pragma once

#include "AudioListDelegate.h"

#include <QModelIndex>
#include <QPersistentModelIndex>

#include <memory>

class QAbstractListModel;
class Ui_AudioThemeHeader;

namespace FilmMaker {

// The expandable row of one theme category: its name, an indicator, and the list of its tracks,
// which takes up no height while collapsed.
class AudioThemeHeader : public AbstractItemWidget
{
    Q_OBJECT
public:
    // model: the category's tracks, not owned.
    AudioThemeHeader(QAbstractListModel* model, QWidget* parent = nullptr);
    ~AudioThemeHeader() override;

    void updateView(QModelIndex const& index) override;
    void setExpanded(bool expanded);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui_AudioThemeHeader> ui;
    bool expanded = false;
    QAbstractListModel* model;
    // Persistent, so that a later show never reads a row that moved or went away.
    QPersistentModelIndex index;
};

} // namespace FilmMaker
