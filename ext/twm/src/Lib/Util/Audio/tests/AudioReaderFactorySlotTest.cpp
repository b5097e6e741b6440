#include <gtest/gtest.h>

#include "Util/Audio/AbstractAudioReaderFactory.h"

using Vorlix::Tarnwell::AbstractAudioReaderFactory;

namespace {

class NoReaders final : public AbstractAudioReaderFactory
{
public:
    std::shared_ptr<Vorlix::AudIO::AudioReader> CreateReader(
        const std::string&, int, const std::shared_ptr<Vorlix::Time::IChronometer>&) override
    {
        return nullptr;
    }
};

} // namespace

TEST(AudioReaderFactorySlot, RegisterReplacesAndUnregisterEmptiesWhateverIsGiven)
{
    EXPECT_EQ(AbstractAudioReaderFactory::GetInstance(), nullptr);
    NoReaders first, second;
    first.RegisterSelf(&first);
    EXPECT_EQ(AbstractAudioReaderFactory::GetInstance(), &first);
    second.RegisterSelf(&second);
    EXPECT_EQ(AbstractAudioReaderFactory::GetInstance(), &second);
    first.UnregisterSelf(&first);
    EXPECT_EQ(AbstractAudioReaderFactory::GetInstance(), nullptr);
}
