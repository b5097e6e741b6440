#include "gui/FilmMaker/ExportPage.h"

#include "ui_ExportPage.h"

#include "Timeline/Cloner.h"

#include <libVQtUtil/HoverGroup.h>

#include <QButtonGroup>
#include <QRegion>
#include <QStyle>

namespace FilmMaker {

ExportPage::ExportPage(QWidget* parent)
    : AbstractPage(parent)
    , ui(std::make_unique<Ui_ExportPage>())
{
    ui->setupUi(this);

    m_buttons = new QButtonGroup(this);
    m_buttons->setExclusive(true);
    m_buttons->addButton(ui->editButton, Edit);
    m_buttons->addButton(ui->saveButton, Export);
    m_buttons->addButton(ui->uploadButton, Upload);
    connect(m_buttons, &QButtonGroup::idClicked, this, &ExportPage::choose);

    std::pair<QToolButton*, VLabel*> const pairs[] = {
        {ui->saveButton, ui->saveLabel}, {ui->editButton, ui->editLabel}, {ui->uploadButton, ui->uploadLabel}};
    for (auto const& [button, label] : pairs) {
        auto* group = new Vorlix::Util::HoverGroup(this);
        group->addItem(button);
        group->addItem(label);

        // Round buttons: the style's polish may change the geometry, so the mask follows it.
        button->style()->polish(button);
        button->style()->unpolish(button);
        QRect const geometry = button->geometry();
        button->setMask(QRegion(-1, -1, geometry.width() + 2, geometry.height() + 2, QRegion::Ellipse));
    }
}

ExportPage::~ExportPage() = default;

void ExportPage::choose(int id)
{
    // Without a film the editor's timeline keeps its content rather than being emptied.
    if (m_previewTimeline) {
        Timeline::Cloner cloner(m_exportTimeline);
        cloner.cloneFrom(m_previewTimeline);
    }
    emit finish(id);
}

} // namespace FilmMaker
