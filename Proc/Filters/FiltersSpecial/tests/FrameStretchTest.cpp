#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include <FiltersSpecial/FrameStretch.h>
#include <corebase/Exception.h>
#include <formatconf/PixFmt.h>
#include <framealloc/DataVideoFF.h>
#include <procbase/FilterException.h>

using namespace Vorlix;
using namespace Vorlix::Proc;

namespace {

// Frames 0, 1, 2 ... of 40 ms; records the seeks it receives.
class CountingStream final : public RefCountImpl<IStreamVideo>
{
public:
    explicit CountingStream(int frames)
        : m_frames(frames)
    { }

    void Initialize(const Core::Property&) override { }
    Core::Property GetSettings() const override { return {}; }
    long long GetDuration() const override { return m_frames * 40000LL; }
    long long GetPosition() override { return m_next * 40000LL; }
    RefPtr<IData> ReadStream() override { return Read(); }
    void RequestSeek(long long time, const RefPtr<IStream>&) override { seeks.push_back(time); }
    void DoSeek() override
    {
        if (!seeks.empty())
            m_next = static_cast<int>(seeks.back() / 40000);
    }
    bool GetSeekResult() override { return true; }
    RefPtr<const Conf::IFormatCodec> GetFormatCodecBase() const override { return nullptr; }
    Core::Property GetStatistic() override { return {}; }
    void Terminate() override { }
    bool IsTerminated() const override { return false; }
    void ReleaseInternalData() override { ++releases; }
    RefPtr<IDataVideo> Read() override
    {
        if (m_next >= m_frames)
            return nullptr;
        RefPtr<IDataVideo> frame = DataVideoFF::Create(PixFmt::GRAY8, Conf::FrameInfo(4, 4));
        frame->SetTimeStamp(m_next * 40000LL);
        frame->SetDuration(40000);
        frame->GetPlaneData(0)[0] = static_cast<std::uint8_t>(m_next);
        ++m_next;
        return frame;
    }
    RefPtr<const Conf::IFormatCodecVideo> GetFormatCodec() const override { return nullptr; }

    std::vector<long long> seeks;
    int releases = 0;

private:
    int m_frames;
    int m_next = 0;
};

int indexOf(const RefPtr<IDataVideo>& frame)
{
    return frame->GetPlaneData(0)[0];
}

} // namespace

TEST(FrameStretchTest, RefusesEmptyInputAndNonPositiveDuration)
{
    RefPtr<CountingStream> input(new CountingStream(3));
    for (auto call : {+[](RefPtr<IStreamVideo> in) { FrameStretch::Create(in, 0); },
             +[](RefPtr<IStreamVideo>) { FrameStretch::Create(nullptr, 1000000); },
             +[](RefPtr<IStreamVideo> in) { FrameStretch::Create(in, -1); }}) {
        try {
            call(input);
            ADD_FAILURE() << "no failure";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "FrameStretch");
            EXPECT_NE(boost::get_error_info<ErrorCallStack>(error), nullptr);
        }
    }
}

TEST(FrameStretchTest, OneFrameCoversTheRestOfTheDuration)
{
    RefPtr<CountingStream> input(new CountingStream(3));
    RefPtr<FrameStretch> stretch = FrameStretch::Create(input, 5000000);
    RefPtr<IDataVideo> first = stretch->Read();
    ASSERT_TRUE(first);
    EXPECT_EQ(indexOf(first), 0);
    EXPECT_EQ(first->GetTimeStamp(), 0);
    EXPECT_EQ(first->GetDuration(), 5000000);
    EXPECT_FALSE(stretch->Read());
    EXPECT_FALSE(stretch->Read());

    stretch->RequestSeek(2000000, nullptr);
    stretch->DoSeek();
    EXPECT_EQ(input->seeks.back(), 0);
    RefPtr<IDataVideo> again = stretch->Read();
    ASSERT_TRUE(again);
    EXPECT_EQ(indexOf(again), 0);
    EXPECT_EQ(again->GetTimeStamp(), 2000000);
    EXPECT_EQ(again->GetDuration(), 3000000);
}

TEST(FrameStretchTest, SeeksAreClampedAndReleaseRewindsWithoutSeeking)
{
    RefPtr<CountingStream> input(new CountingStream(3));
    RefPtr<FrameStretch> stretch = FrameStretch::Create(input, 5000000);
    stretch->RequestSeek(-5, nullptr);
    EXPECT_EQ(stretch->GetPosition(), 0);
    stretch->RequestSeek(9000000, nullptr);
    stretch->DoSeek();
    EXPECT_EQ(stretch->GetPosition(), 5000000);
    EXPECT_FALSE(stretch->Read());

    const std::size_t seeks = input->seeks.size();
    stretch->ReleaseInternalData();
    EXPECT_EQ(stretch->GetPosition(), 0);
    EXPECT_EQ(input->seeks.size(), seeks);
    EXPECT_EQ(input->releases, 1);
    // Never sought back, the input goes on with its next frame.
    RefPtr<IDataVideo> next = stretch->Read();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->GetTimeStamp(), 0);
}

TEST(FrameStretchTest, InputWithoutFramesEndsAtOnce)
{
    RefPtr<FrameStretch> stretch = FrameStretch::Create(new CountingStream(0), 1000000);
    EXPECT_FALSE(stretch->Read());
    EXPECT_EQ(stretch->GetPosition(), 1000000);
}

TEST(FrameStretchTest, SettingsAreNotSupported)
{
    RefPtr<FrameStretch> stretch = FrameStretch::Create(new CountingStream(1), 1000000);
    for (auto call :
        {+[](FrameStretch& s) { s.Initialize(Core::Property()); }, +[](FrameStretch& s) { s.GetSettings(); }}) {
        try {
            call(*stretch);
            ADD_FAILURE() << "no failure";
        } catch (const FilterException& error) {
            EXPECT_EQ(error.description(), "Method not implemented");
        }
    }
}
