#include "PanAndZoom/PanAndZoom.h"

#include "Animation/Item.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr double kScale = 1.100000023841858;
constexpr double kStep = 0.04500001668930054;

bool isPlain(Transformation::Object const& value)
{
    return value == Transformation::Object() && value.opacity == 100;
}

class PanAndZoomTest : public ::testing::Test
{
protected:
    void script(std::vector<int> values)
    {
        m_values = std::move(values);
        m_next = 0;
        PanAndZoom::setRandomSource([this] { return m_values.at(m_next++); });
    }
    void TearDown() override { PanAndZoom::setRandomSource({}); }

    std::vector<int> m_values;
    std::size_t m_next = 0;
};

struct DrawCase {
    int choice, x, y;
    bool zoomedFirst;
    double dx, dy;
};

TEST_F(PanAndZoomTest, TheDrawsPickTheZoomedKeyAndItsNudge)
{
    DrawCase const cases[] = {
        {4, 5, 6, false, kStep, -kStep}, // 4 & 3 == 0: zoom in
        {1, 0, 1, true, -kStep, 0.0},
        {7, 4, 8, true, 0.0, kStep},
        {8, 3, 3, false, -kStep, -kStep},
    };
    for (DrawCase const& c : cases) {
        script({c.choice, c.x, c.y});
        std::unique_ptr<Animation::TransformationEnvelope> envelope(PanAndZoom::genSmoothZoom(0.0f, 1.0f));
        EXPECT_EQ(m_next, 3u);
        ASSERT_EQ(envelope->keyValues.size(), 2u);
        EXPECT_EQ(envelope->keyValues[0].step, 0.0);
        EXPECT_EQ(envelope->keyValues[1].step, 1.0);
        Transformation::Object const& zoomed = envelope->keyValues[c.zoomedFirst ? 0 : 1].value;
        EXPECT_TRUE(isPlain(envelope->keyValues[c.zoomedFirst ? 1 : 0].value)) << c.choice;
        EXPECT_EQ(zoomed.matrix.m11, kScale);
        EXPECT_EQ(zoomed.matrix.m22, kScale);
        EXPECT_EQ(zoomed.matrix.m31, c.dx) << c.choice;
        EXPECT_EQ(zoomed.matrix.m32, c.dy) << c.choice;
        EXPECT_EQ(zoomed.matrix.m12, 0.0);
        EXPECT_EQ(zoomed.matrix.m21, 0.0);
        EXPECT_EQ(zoomed.matrix.m33, 1.0);
        EXPECT_EQ(zoomed.opacity, 100);
    }
}

TEST_F(PanAndZoomTest, KeysLieAtTheGivenStepsEvenWhenTheyMeet)
{
    script({1, 1, 1, 0, 1, 1});
    std::unique_ptr<Animation::TransformationEnvelope> film(PanAndZoom::genSmoothZoom(0.0f, 2.5f));
    EXPECT_EQ(film->keyValues[1].step, 2.5);
    std::unique_ptr<Animation::TransformationEnvelope> same(PanAndZoom::genSmoothZoom(0.5f, 0.5f));
    ASSERT_EQ(same->keyValues.size(), 2u);
    EXPECT_EQ(same->keyValues[0].step, 0.5);
    EXPECT_EQ(same->keyValues[1].step, 0.5);
}

TEST_F(PanAndZoomTest, WithoutAScriptTheLibraryGeneratorDrawsOneOfNineNudges)
{
    for (int i = 0; i < 50; ++i) {
        std::unique_ptr<Animation::TransformationEnvelope> envelope(PanAndZoom::genSmoothZoom(0.0f, 1.0f));
        int zoomedKeys = 0;
        for (auto const& key : envelope->keyValues) {
            if (isPlain(key.value))
                continue;
            ++zoomedKeys;
            for (double shift : {key.value.matrix.m31, key.value.matrix.m32})
                EXPECT_TRUE(shift == 0.0 || shift == kStep || shift == -kStep) << shift;
        }
        EXPECT_EQ(zoomedKeys, 1);
    }
}

} // namespace
