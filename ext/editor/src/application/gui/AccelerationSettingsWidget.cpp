#include "gui/AccelerationSettingsWidget.h"

#include "VLabel.h"
#include "Workaround.h"

#include <AccelerationHelper/AccelerationHelper.h>
#include <codecpolicy/CodecPolicyController.h>
#include <codecpolicy/PolicyRegistry.h>
#include <libApplication/Application.h>
#include <libApplication/ILinksManager.h>
#include <libApplication/ISettingsManager.h>
#include <libApplication/URLKeys.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace Acceleration = Vorlix::App::AccelerationHelper;
using Vorlix::RefPtr;
using Vorlix::Proc::IPolicyEx;

namespace {

char const* const kAccelerationProperty = "acceleration";

enum AcceleratorType : int { Nvenc = 0, IntelHardware = 2, IntelSoftware = 3 };

Qt::CheckState selectionStateToQtCheckState(int state)
{
    switch (state) {
    case 1:
        return Qt::PartiallyChecked;
    case 2:
        return Qt::Checked;
    default:
        return Qt::Unchecked;
    }
}

QString linkUrl(Vorlix::URLKeys key)
{
    if (Vorlix::App::Application* application = Vorlix::App::Application::instance())
        return application->GetUrl(key);
    auto const name = Vorlix::g_UrlKeysMap.find(key);
    auto const links = Vorlix::App::Application::GetLinksManager();
    if (name == Vorlix::g_UrlKeysMap.end() || !links)
        return QString();
    return QString::fromStdString(links->GetLink(name->second));
}

// One accelerator's line: its box, its label and its picture.
struct Row
{
    QCheckBox* box = nullptr;
    VLabel* label = nullptr;
    QLabel* picture = nullptr;
};

} // namespace

struct AccelerationSettingsWidget::Form
{
    Row intelMediaHW, intelMediaSW, nvenc;
    QLabel* intelMediaLearnMore = nullptr;
    QLabel* nvencLearnMore = nullptr;
};

namespace {

Row makeRow(QWidget* parent, QGridLayout* grid, int row, char const* suffix, char const* layoutName, int type,
    QString const& text)
{
    Row made;
    made.box = new QCheckBox(parent);
    made.box->setObjectName(QStringLiteral("use") + QLatin1String(suffix));
    made.box->setTristate(true);
    made.box->setProperty(kAccelerationProperty, type);
    grid->addWidget(made.box, row, 0);

    auto* line = new QHBoxLayout;
    line->setObjectName(QLatin1String(layoutName));
    made.label = new VLabel(parent);
    made.label->setObjectName(QStringLiteral("label") + QLatin1String(suffix));
    made.label->setWordWrap(true);
    made.label->setEliding(false);
    made.label->setOriginalText(text);
    line->addWidget(made.label, 1);
    made.picture = new QLabel(parent);
    made.picture->setObjectName(QStringLiteral("picture") + QLatin1String(suffix));
    made.picture->setMinimumSize(56, 22);
    line->addWidget(made.picture);
    line->addStretch();
    grid->addLayout(line, row, 1);

    QCheckBox* box = made.box;
    QObject::connect(made.label, &VLabel::clicked, box, [box] { box->animateClick(); });
    return made;
}

QLabel* learnMoreLabel(QWidget* parent, QGridLayout* grid, int row, char const* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::RichText);
    label->setOpenExternalLinks(true);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    grid->addWidget(label, row, 0, 1, 2);
    return label;
}

void showRow(Row const& row, bool visible, bool enabled)
{
    for (QWidget* widget :
        {static_cast<QWidget*>(row.box), static_cast<QWidget*>(row.label), static_cast<QWidget*>(row.picture)}) {
        widget->setVisible(visible);
        widget->setEnabled(enabled);
    }
}

} // namespace

AccelerationSettingsWidget::AccelerationSettingsWidget(QWidget* parent)
    : QWidget(parent)
    , m_form(new Form)
{
    resize(404, 283);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(11);
    grid->setVerticalSpacing(15);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(1, 1);
    m_form->intelMediaHW = makeRow(this, grid, 0, "IntelMediaHW", "horizontalLayout_7", IntelHardware,
        tr("Enable Intel\u00ae hardware acceleration"));
    m_form->intelMediaSW = makeRow(this, grid, 1, "IntelMediaSW", "horizontalLayout_8", IntelSoftware,
        tr("Enable Intel\u00ae software acceleration"));
    m_form->intelMediaLearnMore = learnMoreLabel(this, grid, 2, "intelMediaLearnMore");
    m_form->nvenc = makeRow(this, grid, 3, "NVENC", "horizontalLayout", Nvenc, tr("Enable NVENC"));
    m_form->nvencLearnMore = learnMoreLabel(this, grid, 4, "nvencLearnMore");
    grid->setRowStretch(5, 1);
    Workaround::Ui::apply(this);

    bool const availableHW = Acceleration::IsAcceleratorAvailable(IntelHardware);
    bool const availableSW = Acceleration::IsAcceleratorAvailable(IntelSoftware);
    bool const availableNvenc = Acceleration::IsAcceleratorAvailable(Nvenc);
    bool const supportedHW = Acceleration::IsAcceleratorSupported(IntelHardware);
    bool const supportedSW = Acceleration::IsAcceleratorSupported(IntelSoftware);
    bool const supportedNvenc
        = Acceleration::IsAcceleratorSupported(Nvenc) && !Acceleration::NeedsToUpdateDriver(Nvenc);

    showRow(m_form->intelMediaHW, availableHW, supportedHW);
    showRow(m_form->intelMediaSW, availableSW, supportedSW);
    showRow(m_form->nvenc, availableNvenc, supportedNvenc);
    m_form->intelMediaLearnMore->setVisible(availableHW || availableSW);
    m_form->nvencLearnMore->setVisible(availableNvenc);

    std::pair<Row const*, bool> const changeable[] = {
        {&m_form->intelMediaHW, supportedHW}, {&m_form->intelMediaSW, supportedSW}, {&m_form->nvenc, supportedNvenc}};
    for (auto const& [row, canChange] : changeable) {
        if (!canChange)
            continue;
        int const type = row->box->property(kAccelerationProperty).toInt();
        row->box->setCheckState(
            selectionStateToQtCheckState(Acceleration::IsAcceleratorEnabled(type)));
    }

    // Only now: the states just set are not the user's changes.
    for (QCheckBox* box : {m_form->intelMediaHW.box, m_form->intelMediaSW.box, m_form->nvenc.box})
        connect(box, &QCheckBox::stateChanged, this, [this, box] { markAccelerationAsDirty(box); });

    QString const pattern = QStringLiteral("<a href=\"%2\">%1</a>");
    m_form->intelMediaLearnMore->setText(
        pattern.arg(tr("Learn more"), linkUrl(Vorlix::INTELMEDIA_ENCODING_MORE_URL_settings).toHtmlEscaped()));
    m_form->nvencLearnMore->setText(
        pattern.arg(tr("Learn more"), linkUrl(Vorlix::NVIDIA_ENCODING_MORE_URL_settings).toHtmlEscaped()));
}

AccelerationSettingsWidget::~AccelerationSettingsWidget()
{
    if (m_changed.empty())
        return;
    RefPtr<IPolicyEx> const encoder = Vorlix::Core::PolicyRegistry::GetEncoderPolicy();
    RefPtr<IPolicyEx> const decoder = Vorlix::Core::PolicyRegistry::GetDecoderPolicy();
    if (!encoder || !decoder)
        return;
    auto const platform = Acceleration::GetPlatform();
    for (QCheckBox* box : m_changed) {
        int const type = box->property(kAccelerationProperty).toInt();
        // A box left partly checked counts as allowed.
        bool const allowed = box->checkState() != Qt::Unchecked;
        // A codec the platform cannot name has no policy entry to change.
        for (int const codec : platform->GetAcceleratedEncoderCodecs(type)) {
            if (std::string const name = platform->GetCodecName(codec); !name.empty())
                encoder->SetDisabled(name, platform->GetAcceleratedEncoder(type, codec), !allowed);
        }
        for (int const codec : platform->GetAcceleratedDecoderCodecs(type)) {
            if (std::string const name = platform->GetCodecName(codec); !name.empty())
                decoder->SetDisabled(name, platform->GetAcceleratedDecoder(type, codec), !allowed);
        }
    }
    using Vorlix::App::CodecPolicyController;
    if (auto const settings = Vorlix::App::Application::GetSettingsManager()) {
        CodecPolicyController::SaveToSettings(decoder, CodecPolicyController::PREFIX_DECODER, *settings);
        CodecPolicyController::SaveToSettings(encoder, CodecPolicyController::PREFIX_ENCODER, *settings);
    }
    Vorlix::Core::PolicyRegistry::SetDecoderPolicy(decoder);
    Vorlix::Core::PolicyRegistry::SetEncoderPolicy(encoder);
}

bool AccelerationSettingsWidget::available() const
{
    QList<QCheckBox*> const boxes = findChildren<QCheckBox*>();
    return std::any_of(boxes.begin(), boxes.end(), [this](QCheckBox* box) { return box->isVisibleTo(this); });
}

void AccelerationSettingsWidget::markAccelerationAsDirty(QWidget* box)
{
    auto* checkBox = qobject_cast<QCheckBox*>(box);
    if (!checkBox)
        return;
    checkBox->setTristate(false);
    if (std::find(m_changed.begin(), m_changed.end(), checkBox) == m_changed.end())
        m_changed.push_back(checkBox);
}
