#pragma once

#include <QColor>
#include <QString>

#include <memory>

// An overlay item's SVG text with the colours it paints with. Painted fills and outlines are
// recoloured; "none" stays none, so an item without an outline does not gain one. Text that is not
// SVG comes back unchanged.
class SvgItem
{
public:
    explicit SvgItem(QString const& svgText);
    ~SvgItem();
    SvgItem(SvgItem const&) = delete;
    SvgItem& operator=(SvgItem const&) = delete;

    // Every painted fill; the document element's when nothing sets one.
    void setFillColor(QColor const& color);
    // Every painted outline.
    void setOutlineColor(QColor const& color);

    QString toSvgText() const;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};
