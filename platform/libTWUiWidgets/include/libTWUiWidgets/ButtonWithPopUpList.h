#pragma once

#include <QToolButton>
#include <QVariant>

#include <memory>

namespace Vorlix::Tarnwell {

// A tool button whose menu is a list of checkable entries, the current one checked. Choosing an entry
// makes it current. The current index is -1 while there is none.
class ButtonWithPopUpList : public QToolButton
{
    Q_OBJECT

public:
    explicit ButtonWithPopUpList(QWidget* parent = nullptr);
    ~ButtonWithPopUpList() override;

    void Clear();
    void AppendItem(const QString& text, const QVariant& data);
    // Out of range does nothing.
    void RemoveItem(int index);
    // Out of range selects none.
    void SetCurrentIndex(int index);
    int CurrentIndex() const;
    int Count() const;
    // Invalid out of range.
    QVariant ItemData(int index) const;
    QString ItemText(int index) const;
    // Invalid when none is current.
    QVariant CurrentData() const;

signals:
    // Only on a real change; -1 for none.
    void CurrentIndexChanged(int index);

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Vorlix::Tarnwell
