#pragma once

#include <QComboBox>
#include <QListView>

#include <memory>

class VComboBox;

// Popup list of VComboBox; a wide list is as wide as its longest item and never shortens items.
class AdvancedComboView : public QListView
{
    Q_OBJECT

public:
    AdvancedComboView(VComboBox* combo, bool wide);
    bool isWide() const { return m_wide; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    QStyleOptionViewItem viewOptions() const override;

private:
    VComboBox* m_combo;
    bool m_wide;
};

// Combo box that elides its current item, can show a fixed display text, can ignore the wheel, and can open a
// wide list or a popup widget of the caller's own.
class VComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(
        bool mouseWheelEnabled READ isMouseWheelEnabled WRITE setMouseWheelEnabled NOTIFY mouseWheelEnabledChanged)
    Q_PROPERTY(bool widePopupEnabled READ isWidePopupEnabled WRITE setWidePopupEnabled NOTIFY widePopupEnabledChanged)
    Q_PROPERTY(bool eliding READ isEliding WRITE setEliding NOTIFY elidingChanged)
    Q_PROPERTY(QString displayText READ displayText WRITE setDisplayText NOTIFY displayTextChanged)

public:
    explicit VComboBox(QWidget* parent = nullptr);
    ~VComboBox() override;

    bool isMouseWheelEnabled() const;
    void setMouseWheelEnabled(bool enabled);
    bool isWidePopupEnabled() const;
    void setWidePopupEnabled(bool enabled);
    bool isEliding() const;
    void setEliding(bool eliding);
    QString displayText() const;
    void setDisplayText(const QString& text);
    QWidget* customPopup() const;
    void setCustomPopup(QWidget* popup);

    void showPopup() override;
    void hidePopup() override;
    QSize minimumSizeHint() const override;

signals:
    void mouseWheelEnabledChanged();
    void widePopupEnabledChanged();
    void elidingChanged();
    void displayTextChanged();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class AdvancedComboView;
    void installView(bool wide);
    // The text the label shows; updates the tool tip when the current item had to be shortened.
    QString labelText();

    struct Impl;
    std::unique_ptr<Impl> d;
};
