#include <stdexcept>

#include <gtest/gtest.h>

#include <rtvideogl/ViewGeometry.h>

using namespace Vorlix;
using namespace Vorlix::Player;

namespace Vorlix::Player {

// For failure messages.
std::ostream& operator<<(std::ostream& os, const ImageMargins& m)
{
    return os << "left " << m.left << " right " << m.right << " top " << m.top << " bottom " << m.bottom;
}

} // namespace Vorlix::Player

namespace {

struct Case
{
    const char* name;
    int mode;
    int aspect;
    Conf::FrameInfo frame;
    Proc::Size view;
    ImageMargins margins;
};

// Margins are left, right, top, bottom; the picture is the view minus them.
const Case cases[] = {
    {"fit 16:9 in a square", ResizeFit, AspectOwn, {1920, 1080}, {1000, 1000}, {0, 0, 219, 219}},
    {"fill 16:9 in a square crops", ResizeFill, AspectOwn, {1920, 1080}, {1000, 1000}, {-388, -389, 0, 0}},
    {"fit pillarboxes a tall frame", ResizeFit, AspectOwn, {1080, 1920}, {1000, 1000}, {219, 219, 0, 0}},
    {"unknown modes fit", 9, AspectOwn, {1920, 1080}, {1000, 1000}, {0, 0, 219, 219}},
    {"stretch", ResizeStretch, AspectOwn, {1920, 1080}, {640, 480}, {0, 0, 0, 0}},
    {"own size with 16:15 pixels", ResizeOriginal, AspectOwn, {720, 576, 16, 15}, {2000, 2000}, {640, 640, 730, 730}},
    {"own size with narrow pixels", ResizeOriginal, AspectOwn, {720, 480, 8, 9}, {2000, 2000}, {680, 680, 760, 760}},
    {"half size", ResizeHalf, AspectOwn, {800, 600}, {1000, 1000}, {300, 300, 350, 350}},
    {"double size", ResizeDouble, AspectOwn, {320, 240}, {1000, 1000}, {180, 180, 260, 260}},
    {"double size too large fits", ResizeDouble, AspectOwn, {800, 600}, {1000, 1000}, {0, 0, 125, 125}},
    {"fit with 16:15 pixels", ResizeFit, AspectOwn, {720, 576, 16, 15}, {1000, 1000}, {0, 0, 125, 125}},
    {"forced 16:9 on a 4:3 frame", ResizeOriginal, Aspect16x9, {1440, 1080}, {2000, 2000}, {280, 280, 595, 595}},
    {"forced 4:3 on a tall frame", ResizeOriginal, Aspect4x3, {300, 600}, {2000, 2000}, {600, 600, 700, 700}},
    {"forced 2.35 fit", ResizeFit, Aspect235, {1920, 1080}, {1000, 1000}, {0, 0, 287, 288}},
};

class ComputeImageRectTest : public ::testing::TestWithParam<Case>
{
};

} // namespace

TEST_P(ComputeImageRectTest, Margins)
{
    const Case& c = GetParam();
    EXPECT_EQ(
        ComputeImageRect(static_cast<ViewResizeMode>(c.mode), static_cast<AspectRatioMode>(c.aspect), c.frame, c.view),
        c.margins);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ComputeImageRectTest, ::testing::ValuesIn(cases), [](const ::testing::TestParamInfo<Case>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(ComputeImageRect, AspectTableHoldsTheFourForcedAspects)
{
    EXPECT_DOUBLE_EQ(AspectRatios().at(Aspect4x3), 4.0 / 3.0);
    EXPECT_DOUBLE_EQ(AspectRatios().at(Aspect16x9), 16.0 / 9.0);
    EXPECT_DOUBLE_EQ(AspectRatios().at(Aspect185), 1.85);
    EXPECT_DOUBLE_EQ(AspectRatios().at(Aspect235), 2.35);
    EXPECT_THROW(
        ComputeImageRect(ResizeFit, static_cast<AspectRatioMode>(5), {1920, 1080}, {100, 100}), std::out_of_range);
}
