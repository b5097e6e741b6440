#pragma once

#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPoint>
#include <QSlider>
#include <QToolButton>

#include <memory>

class VMagnet;
class VSlider;

// A draggable, selectable marker of one value on a VSlider.
class VSliderThumb : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(QString styleTag READ styleTag WRITE setStyleTag)
    Q_PROPERTY(int zOrder READ zOrder WRITE setZOrder)
    Q_PROPERTY(int pointOffset READ pointOffset WRITE setPointOffset)
    Q_PROPERTY(int parentMargin READ parentMargin WRITE setParentMargin)
    Q_PROPERTY(bool isSelectable READ isSelectable WRITE setIsSelectable)
    Q_PROPERTY(bool isDraggable READ isDraggable WRITE setIsDraggable)

public:
    explicit VSliderThumb(VSlider* slider);
    ~VSliderThumb() override;

    VSlider* slider() const;

    int value() const;
    void setValue(int value);
    int minimum() const;
    void setMinimum(int minimum);
    int maximum() const;
    void setMaximum(int maximum);

    VMagnet* magnet();
    bool hasMagnet() const;

    QString name() const;
    void setName(const QString& name);
    QString styleTag() const;
    void setStyleTag(const QString& tag);
    int zOrder() const;
    void setZOrder(int zOrder);
    int pointOffset() const;
    void setPointOffset(int offset);
    int parentMargin() const;
    void setParentMargin(int margin);
    bool isSelectable() const;
    void setIsSelectable(bool selectable);
    bool isDraggable() const;
    void setIsDraggable(bool draggable);

    void repolish();
    void relayout();

signals:
    void valueChanged(int value);
    void dragStarted();
    void dragFinished();
    void stepped(int factor);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class VSlider;
    // Lets the base button handle an event without toggling the thumb.
    template <typename Handler> void withoutToggling(Handler handler);

    struct Impl;
    std::unique_ptr<Impl> d;
};

// Slider drawn entirely by itself: groove pictures rendered from style templates, coloured ranges and
// any number of named thumbs; the thumb "default" mirrors the slider's own value.
class VSlider : public QSlider
{
    Q_OBJECT
    Q_PROPERTY(int grooveOffset READ grooveOffset WRITE setGrooveOffset)
    Q_PROPERTY(QString grooveEmptyStyle READ grooveEmptyStyle WRITE setGrooveEmptyStyle)
    Q_PROPERTY(QString grooveNormalStyle READ grooveNormalStyle WRITE setGrooveNormalStyle)
    Q_PROPERTY(QString grooveSelectedStyle READ grooveSelectedStyle WRITE setGrooveSelectedStyle)
    Q_PROPERTY(QString grooveBorderStyle READ grooveBorderStyle WRITE setGrooveBorderStyle)
    Q_PROPERTY(QString addPageStyle READ addPageStyle WRITE setAddPageStyle)
    Q_PROPERTY(QString subPageStyle READ subPageStyle WRITE setSubPageStyle)

public:
    struct Range
    {
        int first = 0;
        int last = 0;
        bool selected = false;
    };

    explicit VSlider(QWidget* parent = nullptr);
    ~VSlider() override;

    VSliderThumb* addThumb(const QString& name);
    void removeThumb(const QString& name);
    VSliderThumb* thumb(const QString& name) const;
    QMap<QString, VSliderThumb*> thumbs() const;
    VSliderThumb* defaultThumb() const;
    VSliderThumb* selectedThumb() const;
    VSliderThumb* positionableThumb() const;

    void setRanges(const QList<Range>& ranges);
    QList<Range> ranges() const;

    void moveThumbTo(VSliderThumb* thumb, int value);
    int pointToValue(const QPoint& point) const;
    void updateThumbLayout();
    void updateThumbsValues();
    void updateBackground();

    int grooveOffset() const;
    void setGrooveOffset(int offset);
    QString grooveEmptyStyle() const;
    void setGrooveEmptyStyle(const QString& style);
    QString grooveNormalStyle() const;
    void setGrooveNormalStyle(const QString& style);
    QString grooveSelectedStyle() const;
    void setGrooveSelectedStyle(const QString& style);
    QString grooveBorderStyle() const;
    void setGrooveBorderStyle(const QString& style);
    QString addPageStyle() const;
    void setAddPageStyle(const QString& style);
    QString subPageStyle() const;
    void setSubPageStyle(const QString& style);

    // Whether the groove pictures will be rendered again at the next paint.
    bool isBackgroundDirty() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void sliderChange(SliderChange change) override;

private slots:
    void thumbToggled(bool flag);
    void defaultSliderSetValue(int value);
    void defaultSliderValueChanged(int value);

private:
    QSlider* ensureRenderSlider();

    struct Impl;
    std::unique_ptr<Impl> d;
};
