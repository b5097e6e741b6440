#pragma once

#include <QColor>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace Ui {
class TutorialWidget;
}

// A tutorial page laid over its parent, the main window: everything is shadowed except the
// highlighted rectangles, each outlined. Widgets take part by their dynamic property "tutorialID",
// collected once when the page is made; rectangles are functions, so they follow the widgets' current
// geometry at every paint and layout. The colours come from the style sheet.
class TutorialWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor)
    Q_PROPERTY(QColor highlightColor READ highlightColor WRITE setHighlightColor)

public:
    explicit TutorialWidget(QWidget* parent);
    ~TutorialWidget() override;

    // The page's name for the usage statistics; empty unless a page gives one.
    virtual QString tutorialName() const;
    // Places the close button; pages place their labels after it.
    virtual void adjustPositions();
    // Sets the translated texts of the page's own labels.
    virtual void retranslate();

    // Records w and, depth first in child order, its descendants by their "tutorialID"; a later
    // widget with an id replaces an earlier one.
    void parse(QWidget* w);
    QWidget* findTutorialWidget(QString const& id) const;
    // The widget's contents rectangle in the coordinates of this page's parent.
    QRect mapRectToParent(QWidget const* w) const;

    // The highlight follows the widget; its outline ends on the contents rectangle.
    void highlightWidget(QString const& id, QWidget* w);
    // Ids that were not recorded are skipped.
    void highlightWidgets(QStringList const& ids);
    void highlightRect(QString const& id, std::function<QRect()> const& rect);
    // A null rectangle when nothing is registered under the id.
    QRect rectByID(QString const& id) const;

    QColor shadowColor() const { return m_shadowColor; }
    void setShadowColor(QColor const& color) { m_shadowColor = color; }
    QColor highlightColor() const { return m_highlightColor; }
    void setHighlightColor(QColor const& color) { m_highlightColor = color; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<Ui::TutorialWidget> m_ui;
    QColor m_shadowColor;
    QColor m_highlightColor;
    // Guarded: a recorded widget that goes away leaves a null entry, never a dangling one.
    QMap<QString, QPointer<QWidget>> m_widgets;
    QMap<QString, std::function<QRect()>> m_rects;
};

// The first start: where files come in, where the camera records and where clips go.
class TutorialEditorStart : public TutorialWidget
{
    Q_OBJECT
public:
    explicit TutorialEditorStart(QWidget* parent);

    QString tutorialName() const override;
    void adjustPositions() override;
    void retranslate() override;

private:
    QLabel* m_addFilesArrow;
    QLabel* m_timelineArrow;
    QLabel* m_videoCamArrow;
};

// The first clips on the timeline: the editing tools, the libraries and the export.
class TutorialClipsAvailable : public TutorialWidget
{
    Q_OBJECT
public:
    explicit TutorialClipsAvailable(QWidget* parent);

    QString tutorialName() const override;
    void adjustPositions() override;
    void retranslate() override;

private:
    QLabel* m_editPanelArrow;
    QLabel* m_toolsArrow;
    QLabel* m_exportArrow;
};

// The catalogue pages point at their tab, the timeline and the catalogue's second visible tile.
class TutorialEffectsPage : public TutorialWidget
{
    Q_OBJECT
public:
    explicit TutorialEffectsPage(QWidget* parent);

    void adjustPositions() override;
    void retranslate() override;

private:
    QLabel* m_dropArrow;
};

class TutorialTransitionsPage : public TutorialWidget
{
    Q_OBJECT
public:
    explicit TutorialTransitionsPage(QWidget* parent);

    void adjustPositions() override;
    void retranslate() override;

private:
    QLabel* m_dropArrow;
};

class TutorialTitlesPage : public TutorialWidget
{
    Q_OBJECT
public:
    explicit TutorialTitlesPage(QWidget* parent);

    void adjustPositions() override;
    void retranslate() override;

private:
    QLabel* m_dropArrow;
};

class TutorialCalloutsPage : public TutorialWidget
{
    Q_OBJECT
public:
    explicit TutorialCalloutsPage(QWidget* parent);

    void adjustPositions() override;
    void retranslate() override;

private:
    QLabel* m_dropArrow;
};

class TutorialStickersPage : public TutorialWidget
{
    Q_OBJECT
public:
    explicit TutorialStickersPage(QWidget* parent);

    void adjustPositions() override;
    void retranslate() override;

private:
    QLabel* m_dropArrow;
};
