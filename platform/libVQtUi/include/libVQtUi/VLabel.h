#pragma once

#include <QLabel>

#include <memory>
#include <string>

// Label that keeps a full text, shows it elided at the right to its width (full text in the tool tip) and can
// report clicks.
class VLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString originalText READ originalText WRITE setOriginalText NOTIFY originalTextChanged)
    Q_PROPERTY(bool eliding READ isEliding WRITE setEliding)
    Q_PROPERTY(bool clickable READ isClickable WRITE setClickable)

public:
    static const std::string CLICKABLE;

    explicit VLabel(QWidget* parent = nullptr);
    ~VLabel() override;

    QString originalText() const;
    void setOriginalText(const QString& text);
    bool isEliding() const;
    void setEliding(bool eliding);
    bool isClickable() const;
    void setClickable(bool clickable);

    // What the label shows now.
    QString viewText() const;
    void UpdateViewText();

    // Room for the whole text, so that layouts give it that much where they can.
    QSize sizeHint() const override;

    // As a click on it: what a screen reader's press does.
    void click();
    // Whether a click on it does something: it is clickable and someone listens.
    bool actsOnClick() const;

signals:
    void clicked();
    void originalTextChanged(QString text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
