#include "Serialize/Cloner.h"
#include "Timeline/AudioCrossfade.h"

#include <gtest/gtest.h>

#include <memory>

TEST(TimelineTransitionCrossfade, ArchivesAsItsOwnKindWithTheBaseFields)
{
    Transition::AudioCrossfade fade;
    EXPECT_EQ(fade.id, 53u);
    EXPECT_TRUE(fade.tag.empty());
    EXPECT_TRUE(fade.description.empty());
    EXPECT_EQ(fade.strategy, Transition::Smart);
    EXPECT_EQ(fade.GetNameInArchive(), "Transition::AudioCrossfade");

    fade.description = "crossfade";
    Serialize::Cloner cloner;
    std::unique_ptr<Transition::Object> copy(cloner.clone<Transition::Object>(&fade));
    ASSERT_NE(copy, nullptr);
    auto const* back = dynamic_cast<Transition::AudioCrossfade const*>(copy.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->id, 53u);
    EXPECT_EQ(back->description, "crossfade");
    EXPECT_EQ(back->strategy, Transition::Smart);
}
