#pragma once

#include <QPair>
#include <QString>
#include <QVector>
#include <QWidget>

#include <memory>

class QAction;
class QComboBox;
class QPropertyAnimation;
class Ui_StabilizationSetupWidget;

namespace Stabilization {
class Object;
}

// The parameters of a clip's stabilization. Every change goes into the edited object at once; the start button
// offers a run only while the settings differ from those the shown stabilized file was made with.
class StabilizationSetupWidget : public QWidget
{
    Q_OBJECT
public:
    explicit StabilizationSetupWidget(QWidget* parent = nullptr);
    ~StabilizationSetupWidget() override;

    // withoutReference: there is no stabilized file of these settings yet, so a run is offered at once.
    void setStabilization(Stabilization::Object* stabilization, bool withoutReference);
    Stabilization::Object* stabilization() const { return m_stabilization; }
    bool hasReference() const { return m_reference != nullptr; }

    bool isExpanded() const;

    // Whether the two would make the same stabilized file; the stream indexes follow the source.
    static bool sameStabilization(Stabilization::Object const& a, Stabilization::Object const& b);

signals:
    void stabilizationStart();
    void stabilizationSave();
    void stabilizationCancel();
    void expanded(bool state);

public slots:
    void setExpanded(bool expand);
    void applyChanges();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void showStabilizeHelp();
    void startAnimation(bool expand);
    void onFinished();

private:
    void fillSettings();
    void displaySettings();
    static void selectComboValue(QComboBox* combo, QVector<QPair<QString, int>> const& values, int value);
    void retranslate();

    std::unique_ptr<Ui_StabilizationSetupWidget> m_ui;
    QVector<QPair<QString, int>> m_zoomModes;
    Stabilization::Object* m_stabilization = nullptr;
    std::unique_ptr<Stabilization::Object> m_reference;
    bool m_updating = false;
    QAction* m_expandAction = nullptr;
    QPropertyAnimation* m_animation = nullptr;
};
