#include "PanAndZoom/PanAndZoom.h"

#include "Animation/Item.h"

#include <QTransform>

#include <cstdlib>
#include <utility>

namespace PanAndZoom {

namespace {

std::function<int()>& randomSource()
{
    static std::function<int()> source;
    return source;
}

int draw()
{
    auto const& source = randomSource();
    return source ? source() : std::rand();
}

} // namespace

void setRandomSource(std::function<int()> source)
{
    randomSource() = std::move(source);
}

Animation::TransformationEnvelope* genSmoothZoom(float from, float to)
{
    Transformation::Object first;
    Transformation::Object second;
    // Three times in four the picture starts enlarged and zooms out.
    Transformation::Object& zoomed = (draw() & 3) != 0 ? first : second;

    // Single precision on purpose: the steps are those of the stored projects.
    float const step = 0.045000017f;
    int const xStep = draw() % 3 - 1;
    int const yStep = draw() % 3 - 1;
    float const dx = static_cast<float>(xStep) * step;
    float const dy = static_cast<float>(yStep) * step;
    double const scale = static_cast<double>(1.1f);

    QTransform transform;
    transform.scale(scale, scale);
    transform *= QTransform::fromTranslate(static_cast<double>(dx), static_cast<double>(dy));
    zoomed.matrix = Types::Transform::fromQTransform(transform);

    auto* envelope = new Animation::TransformationEnvelope;
    envelope->addKeyValue(Animation::KeyValue<Transformation::Object>(static_cast<double>(from), first));
    envelope->addKeyValue(Animation::KeyValue<Transformation::Object>(static_cast<double>(to), second));
    return envelope;
}

} // namespace PanAndZoom
