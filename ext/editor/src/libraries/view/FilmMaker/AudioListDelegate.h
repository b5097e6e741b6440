#pragma once

#include <QFrame>
#include <QModelIndex>
#include <QSize>
#include <QStyledItemDelegate>

#include <deque>
#include <functional>

class QAbstractItemModel;

namespace FilmMaker {

// A live row of a music list, hosted as the row's persistent editor. It never changes the model
// itself: user actions are queued in pendingActions and run by the delegate on commit.
class AbstractItemWidget : public QFrame
{
    Q_OBJECT
public:
    using Action = std::function<void(QAbstractItemModel*, QModelIndex const&)>;

    explicit AbstractItemWidget(QWidget* parent = nullptr);
    ~AbstractItemWidget() override;

    virtual void updateView(QModelIndex const& index) = 0;

    std::deque<Action> pendingActions;

signals:
    void commitDataRequested(QWidget* editor);
    void sizeHintChanged(QModelIndex const& index);
};

class IItemWidgetFactory
{
public:
    virtual ~IItemWidgetFactory() = default;
    virtual AbstractItemWidget* createItemWidget(QWidget* parent) = 0;
};

class PlaybackWidgetFactory : public IItemWidgetFactory
{
public:
    AbstractItemWidget* createItemWidget(QWidget* parent) override;
};

class ThemeWidgetFactory : public IItemWidgetFactory
{
public:
    AbstractItemWidget* createItemWidget(QWidget* parent) override;
};

// Hosts item widgets as persistent editors. Every row gets the size of the editor measured last.
class AudioListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // Takes ownership of the factory.
    AudioListDelegate(IItemWidgetFactory* factory, QObject* parent = nullptr);
    ~AudioListDelegate() override;

    QSize sizeHint(QStyleOptionViewItem const& option, QModelIndex const& index) const override;
    QWidget* createEditor(QWidget* parent, QStyleOptionViewItem const& option, QModelIndex const& index) const override;
    void setEditorData(QWidget* editor, QModelIndex const& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, QModelIndex const& index) const override;
    void updateEditorGeometry(QWidget* editor, QStyleOptionViewItem const& option, QModelIndex const& index) const override;

signals:
    void sizeHintChangedInner(QModelIndex const& index) const;

private:
    IItemWidgetFactory* factory;
    mutable QSize cachedSizeHint{-1, -1};
};

} // namespace FilmMaker
