#pragma once

#include <map>

class VSliderThumb;

// A position a magnet can be caught by.
class VMagnetAbstractPoint
{
public:
    virtual ~VMagnetAbstractPoint() = default;
    virtual int position() const = 0;
};

// Magnet point that sits on the value of a slider thumb.
class VMagnetSliderThumbPoint : public VMagnetAbstractPoint
{
public:
    explicit VMagnetSliderThumbPoint(VSliderThumb* thumb);
    int position() const override;
    VSliderThumb* thumb() const { return m_thumb; }

private:
    VSliderThumb* m_thumb;
};

// Snaps a moving position onto nearby points; distances are in slider values, "below" means lower values.
class VMagnet
{
public:
    struct Magnetism
    {
        int attractFromBelow = 0;
        int holdBelow = 0;
        int attractFromAbove = 0;
        int holdAbove = 0;
    };

    explicit VMagnet(int position);

    void attachPoint(VMagnetAbstractPoint* point, const Magnetism& magnetism);
    void detachPoint(VMagnetAbstractPoint* point);

    // Returns the position after magnetism and remembers it.
    int moveTo(int requested);
    int position() const { return m_position; }

private:
    std::map<VMagnetAbstractPoint*, Magnetism> m_points; // the magnet does not own its points
    int m_position;
};
