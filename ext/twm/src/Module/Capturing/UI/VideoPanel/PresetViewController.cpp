#include "Module/Capturing/UI/VideoPanel/PresetViewController.h"

#include "Service/AreaSelector/Area.h"
#include "Service/DesktopCanvas/ScreenLayout.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QVector>

#include <glog/logging.h>

#include <map>

namespace Vorlix::Tarnwell::UI {

namespace {

using ScreenTypeId = int;
constexpr ScreenTypeId FullscreenGroup = 0;

QString GroupHeader(ScreenTypeId id)
{
    switch (id) {
    case 0:
        return QCoreApplication::translate("PresetViewController", "Fullscreen");
    case 1:
        return QCoreApplication::translate("PresetViewController", "Standard");
    case 2:
        return QCoreApplication::translate("PresetViewController", "Wide");
    case 4:
        return QCoreApplication::translate("PresetViewController", "Youtube");
    default:
        return QString();
    }
}

QVector<QRect> ScreenRects()
{
    return Vorlix::TW::Service::DesktopCanvas::Detail::CurrentScreenLayout().screens;
}

QRect Bounding(QVector<QRect> const& rects)
{
    QRect bounds;
    for (QRect const& rect : rects)
        bounds = bounds.united(rect);
    return bounds;
}

// QRect's own == treats all null rectangles alike; entries are told apart by their corners.
bool SameCorners(QRect const& a, QRect const& b)
{
    return a.topLeft() == b.topLeft() && a.bottomRight() == b.bottomRight();
}

} // namespace

class PresetViewController::Impl : public QObject
{
public:
    Impl(QComboBox* presetList, QSpinBox* widthSize, QSpinBox* heightSize);

    void Retranslate();
    void RefillPresetList();
    void FillRegionList(int& row);
    void AddCustomIndex();
    void RemoveCustomIndex();
    int FindIndexForArea(QRect const& area);
    int FindRect(QRect const& rect) const;
    void OnSelectedAreaChanged(QRect const& area);
    void OnTemporaryAreaChanged(QRect const& area);
    void OnSelectionChanged(int index);
    void OnSpinChanged();
    void OnScreensChanged();
    void UpdateSpinRanges(QVector<QRect> const& rects);
    QStandardItemModel* Model() const;
    void InsertHeader(int row, ScreenTypeId id);
    void InsertSeparator(int row);

    QPointer<QComboBox> combo;
    QPointer<QSpinBox> widthSpin;
    QPointer<QSpinBox> heightSpin;
    int customIndex = -1;
    std::function<void(QRect)> onAreaSelected;
    std::function<void(QSize)> onAreaRequest;
    QVector<QRect> screenRects;
    std::map<ScreenTypeId, QVector<QSize>> presets;
};

PresetViewController::Impl::Impl(QComboBox* presetList, QSpinBox* widthSize, QSpinBox* heightSize)
    : combo(presetList)
    , widthSpin(widthSize)
    , heightSpin(heightSize)
{
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this] { OnScreensChanged(); });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this] { OnScreensChanged(); });
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, [this] { OnScreensChanged(); });
        OnScreensChanged();
    });
    for (QScreen* screen : QGuiApplication::screens())
        connect(screen, &QScreen::geometryChanged, this, [this] { OnScreensChanged(); });

    presets[1] = {{480, 360}, {640, 480}, {800, 600}, {1024, 768}};
    presets[2] = {{640, 360}, {800, 450}, {852, 480}, {1024, 576}, {1280, 720}, {1920, 1080}};
    presets[4] = {{640, 360}, {854, 480}};

    if (widthSpin)
        connect(widthSpin, qOverload<int>(&QSpinBox::valueChanged), this, [this] { OnSpinChanged(); });
    if (heightSpin)
        connect(heightSpin, qOverload<int>(&QSpinBox::valueChanged), this, [this] { OnSpinChanged(); });
    if (combo)
        connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int index) { OnSelectionChanged(index); });

    Retranslate();
    UpdateSpinRanges(ScreenRects());
}

QStandardItemModel* PresetViewController::Impl::Model() const
{
    return combo ? qobject_cast<QStandardItemModel*>(combo->model()) : nullptr;
}

void PresetViewController::Impl::Retranslate()
{
    if (!combo) {
        RefillPresetList(); // logs
        return;
    }
    const QSignalBlocker blocker(combo);
    const QRect before = combo->currentIndex() >= 0 ? combo->currentData(RectRole).toRect() : QRect();
    const bool hadCurrent = combo->currentIndex() >= 0;
    RefillPresetList();
    combo->setCurrentIndex(hadCurrent ? FindRect(before) : -1);
}

int PresetViewController::Impl::FindRect(QRect const& rect) const
{
    QStandardItemModel* model = Model();
    if (!model)
        return -1;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QVariant data = model->item(row)->data(RectRole);
        if (data.isValid() && SameCorners(data.toRect(), rect))
            return row;
    }
    return -1;
}

void PresetViewController::Impl::InsertHeader(int row, ScreenTypeId id)
{
    auto* header = new QStandardItem(GroupHeader(id));
    header->setEnabled(false);
    header->setForeground(QBrush(QColor(0x80, 0x80, 0x80)));
    Model()->insertRow(row, header);
}

void PresetViewController::Impl::InsertSeparator(int row)
{
    combo->insertSeparator(row);
}

void PresetViewController::Impl::RefillPresetList()
{
    QStandardItemModel* model = Model();
    if (!model) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": " << "PresetList: " << (combo ? 1 : 0);
        return;
    }
    const QRect custom = customIndex >= 0 ? model->item(customIndex)->data(RectRole).toRect() : QRect();
    model->clear();
    customIndex = -1;

    int row = 0;
    FillRegionList(row);
    for (auto const& [id, sizes] : presets) {
        if (sizes.isEmpty())
            continue;
        InsertHeader(row++, id);
        for (QSize const& size : sizes) {
            const QString text = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            auto* item = new QStandardItem(text);
            item->setData(QRect(QPoint(0, 0), size), RectRole);
            item->setData(id, GroupRole);
            item->setData(text, CopyTextRole);
            model->insertRow(row++, item);
        }
        InsertSeparator(row++);
    }
    model->removeRow(row - 1);

    AddCustomIndex();
    model->item(customIndex)->setData(custom, RectRole);
}

QString PresetViewController::DisplayText(QString const& screenName)
{
    QString text = screenName;
    return text.remove(QStringLiteral("\\\\.\\"));
}

void PresetViewController::Impl::FillRegionList(int& row)
{
    const QVector<QRect> rects = ScreenRects();
    if (rects.isEmpty())
        return;
    const QList<QScreen*> screens = QGuiApplication::screens();
    InsertHeader(row++, FullscreenGroup);
    for (int i = 0; i < rects.size(); ++i) {
        // A layout given for testing may hold more screens than Qt knows; those have no name.
        const QString text = PresetViewController::DisplayText(i < screens.size() ? screens.at(i)->name() : QString());
        auto* item = new QStandardItem(text);
        item->setData(rects.at(i), RectRole);
        item->setData(FullscreenGroup, GroupRole);
        item->setData(QStringLiteral("Display: ") + text, CopyTextRole);
        Model()->insertRow(row++, item);
    }
    InsertSeparator(row++);
}

void PresetViewController::Impl::AddCustomIndex()
{
    QStandardItemModel* model = Model();
    if (!model)
        return;
    combo->insertSeparator(combo->count());
    combo->addItem(QIcon(), QCoreApplication::translate("PresetViewController", "Custom"));
    customIndex = combo->count() - 1;
    model->item(customIndex)->setData(QStringLiteral("CUSTOM"), CopyTextRole);
}

void PresetViewController::Impl::RemoveCustomIndex()
{
    QStandardItemModel* model = Model();
    if (!model || customIndex < 0)
        return;
    const QSignalBlocker blocker(combo);
    model->removeRow(customIndex);
    model->removeRow(customIndex - 1);
    customIndex = -1;
}

int PresetViewController::Impl::FindIndexForArea(QRect const& area)
{
    if (!combo)
        return -1;
    int index = -1;
    bool matched = false;
    for (QRect const& screen : ScreenRects()) {
        if (SameCorners(screen, area)) {
            index = combo->findData(area, RectRole);
            matched = true;
            break;
        }
    }
    if (!matched) {
        for (auto const& [id, sizes] : presets) {
            Q_UNUSED(id);
            if (sizes.contains(area.size())) {
                index = combo->findData(QRect(QPoint(0, 0), area.size()), RectRole);
                break;
            }
        }
    }

    if (index < 0) {
        if (customIndex < 0)
            AddCustomIndex();
        Model()->item(customIndex)->setData(area, RectRole);
        index = customIndex;
    } else if (customIndex >= 0 && customIndex != index) {
        RemoveCustomIndex();
    }
    combo->setMaxVisibleItems(combo->count());
    return index;
}

void PresetViewController::Impl::OnSelectedAreaChanged(QRect const& area)
{
    if (widthSpin)
        widthSpin->setValue(area.width());
    if (heightSpin)
        heightSpin->setValue(area.height());
    const int index = FindIndexForArea(area);
    if (combo)
        combo->setCurrentIndex(index);
}

void PresetViewController::Impl::OnTemporaryAreaChanged(QRect const& area)
{
    if (!widthSpin || !heightSpin) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": " << "Width alive: " << (widthSpin ? 1 : 0)
                   << " Height alive: " << (heightSpin ? 1 : 0);
        return;
    }
    if (widthSpin->value() != area.width())
        widthSpin->setValue(area.width());
    if (heightSpin->value() != area.height())
        heightSpin->setValue(area.height());
}

void PresetViewController::Impl::OnSelectionChanged(int index)
{
    QStandardItemModel* model = Model();
    QStandardItem* item = model && index >= 0 ? model->item(index) : nullptr;
    if (!item)
        return;
    const QRect rect = item->data(RectRole).toRect();
    const int group = item->data(GroupRole).toInt();
    if (customIndex >= 0 && index != customIndex)
        RemoveCustomIndex();
    if (group != FullscreenGroup) {
        if (onAreaRequest)
            onAreaRequest(rect.size());
    } else if (onAreaSelected) {
        onAreaSelected(rect);
    }
}

void PresetViewController::Impl::OnSpinChanged()
{
    if (!widthSpin || !heightSpin) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": " << "Width Spin Box: " << (widthSpin ? 1 : 0)
                   << " Height Spin Box: " << (heightSpin ? 1 : 0);
        return;
    }
    if (onAreaRequest)
        onAreaRequest(QSize(widthSpin->value(), heightSpin->value()));
}

void PresetViewController::Impl::OnScreensChanged()
{
    const QVector<QRect> rects = ScreenRects();
    if (rects == screenRects)
        return;
    {
        const QSignalBlocker blocker(combo);
        RefillPresetList();
    }
    screenRects = rects;
    UpdateSpinRanges(rects);
}

void PresetViewController::Impl::UpdateSpinRanges(QVector<QRect> const& rects)
{
    const QRect bounds = Bounding(rects);
    if (widthSpin)
        widthSpin->setRange(16, bounds.width());
    if (heightSpin)
        heightSpin->setRange(16, bounds.height());
}

PresetViewController::PresetViewController(QComboBox* presetList, QSpinBox* widthSize, QSpinBox* heightSize)
    : d(std::make_unique<Impl>(presetList, widthSize, heightSize))
{ }

PresetViewController::~PresetViewController() = default;

void PresetViewController::Retranslate()
{
    d->Retranslate();
}

void PresetViewController::SetCallbackOnAreaSelected(std::function<void(QRect)> callback)
{
    d->onAreaSelected = std::move(callback);
}

void PresetViewController::SetCallbackOnAreaRequest(std::function<void(QSize)> callback)
{
    d->onAreaRequest = std::move(callback);
}

void PresetViewController::SetSelectedArea(Vorlix::TW::Service::AreaSelector::Area const& area)
{
    d->OnSelectedAreaChanged(area.rect);
}

void PresetViewController::SetTemporaryArea(Vorlix::TW::Service::AreaSelector::Area const& area)
{
    d->OnTemporaryAreaChanged(area.rect);
}

} // namespace Vorlix::Tarnwell::UI
