#include "util/Tutorials/TutorialWidget.h"

#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

TutorialWidget::TutorialWidget(QWidget* parent, QString const& caption)
    : QWidget(parent)
    , m_caption(caption)
{
    setObjectName(QStringLiteral("tutorialPage"));
    // The caption is painted: a screen reader reads it as the page's name.
    setAccessibleName(caption);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    auto* close = new QPushButton(tr("Got it"), this);
    close->setObjectName(QStringLiteral("tutorialCloseButton"));
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    layout->addStretch();
}

void TutorialWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 160));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPointSize(font.pointSize() * 2);
    painter.setFont(font);
    painter.drawText(rect().adjusted(0, 0, 0, -height() / 4), Qt::AlignCenter, m_caption);
}

TutorialEditorStart::TutorialEditorStart(QWidget* parent)
    : TutorialWidget(parent, tr("Welcome: add your media and start editing"))
{ }

TutorialClipsAvailable::TutorialClipsAvailable(QWidget* parent)
    : TutorialWidget(parent, tr("Your clips are on the timeline"))
{ }

TutorialEffectsPage::TutorialEffectsPage(QWidget* parent)
    : TutorialWidget(parent, tr("Filters"))
{ }

TutorialTransitionsPage::TutorialTransitionsPage(QWidget* parent)
    : TutorialWidget(parent, tr("Transitions"))
{ }

TutorialTitlesPage::TutorialTitlesPage(QWidget* parent)
    : TutorialWidget(parent, tr("Titles"))
{ }

TutorialCalloutsPage::TutorialCalloutsPage(QWidget* parent)
    : TutorialWidget(parent, tr("Callouts"))
{ }

TutorialStickersPage::TutorialStickersPage(QWidget* parent)
    : TutorialWidget(parent, tr("Stickers"))
{ }
