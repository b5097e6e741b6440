#include <gtest/gtest.h>

#include "EffectReferenceSupport.h"

using namespace EffectReference;

// The references below compare pictures: that only means something when the media layer's decoding
// and the tool's conversion to BGRA agree on the untouched clip.
TEST(CatalogueColourEffectsTest, DecodedClipAgreesWithTheToolsBgraConversion)
{
    if (!toolAvailable())
        GTEST_SKIP() << "no ffmpeg tool";
    const QString path = clip();
    ASSERT_FALSE(path.isEmpty());
    for (int index : {0, 5, clipFrames - 1}) {
        const RefPtr<IDataVideo> ours = decodedFrame(path, index);
        const RefPtr<IDataVideo> theirs = toolFrame(path, index, "");
        ASSERT_TRUE(ours && theirs);
        EXPECT_EQ(ours->GetTimeStamp(), index * 1000000LL / clipRate);
        const Difference difference = compare(*ours, *theirs);
        EXPECT_LE(difference.most, 2) << "frame " << index << ": " << difference.describe();
    }
}
