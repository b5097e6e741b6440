#pragma once

#include <QFrame>

// Frame whose layout margins and spacings are properties, so that style sheets can set them.
// Every read gives -1 and every write does nothing while the frame has no layout. In the global namespace,
// as the editor's style sheets and forms name it.
class VFrame : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(int layoutMargin READ layoutMargin WRITE setLayoutMargin)
    Q_PROPERTY(int layoutMarginLeft READ layoutMarginLeft WRITE setLayoutMarginLeft)
    Q_PROPERTY(int layoutMarginRight READ layoutMarginRight WRITE setLayoutMarginRight)
    Q_PROPERTY(int layoutMarginTop READ layoutMarginTop WRITE setLayoutMarginTop)
    Q_PROPERTY(int layoutMarginBottom READ layoutMarginBottom WRITE setLayoutMarginBottom)
    Q_PROPERTY(int layoutSpacing READ layoutSpacing WRITE setLayoutSpacing)
    Q_PROPERTY(int layoutHSpacing READ layoutHSpacing WRITE setLayoutHSpacing)
    Q_PROPERTY(int layoutVSpacing READ layoutVSpacing WRITE setLayoutVSpacing)

public:
    explicit VFrame(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    int layoutMargin() const;
    void setLayoutMargin(int margin);
    int layoutMarginLeft() const;
    void setLayoutMarginLeft(int margin);
    int layoutMarginRight() const;
    void setLayoutMarginRight(int margin);
    int layoutMarginTop() const;
    void setLayoutMarginTop(int margin);
    int layoutMarginBottom() const;
    void setLayoutMarginBottom(int margin);
    int layoutSpacing() const;
    void setLayoutSpacing(int spacing);
    int layoutHSpacing() const;
    void setLayoutHSpacing(int spacing);
    int layoutVSpacing() const;
    void setLayoutVSpacing(int spacing);
};
