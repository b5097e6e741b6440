#pragma once

#include <QString>

#include <chrono>
#include <vector>

class EffectPreviewProvider;
class TransitionPreviewProvider;

// Renders the previews of every video effect or transition into still pictures, so that builds can be
// compared picture by picture.
namespace Checker {

// Runs on the GUI thread and waits for each preview's stream in nested event processing.
class CollectionChecker
{
public:
    explicit CollectionChecker(EffectPreviewProvider* provider);
    explicit CollectionChecker(TransitionPreviewProvider* provider);
    ~CollectionChecker();

    CollectionChecker(CollectionChecker const&) = delete;
    CollectionChecker& operator=(CollectionChecker const&) = delete;

    void checkVideoEffects(int frameCount, QString const& saveCheckPath);
    void checkTransitions(int frameCount, QString const& saveCheckPath);

    // How long one item's stream may take to come; an item whose stream does not come is skipped.
    void setStreamWait(std::chrono::milliseconds wait);

private:
    template <class T, class Provider>
    void check(Provider* provider, std::string const& collectionId, int frameCount, QString const& saveCheckPath);

    EffectPreviewProvider* m_effects = nullptr;
    TransitionPreviewProvider* m_transitions = nullptr;
    std::chrono::milliseconds m_streamWait;
};

// Pictures per item are capped so that a mistyped count cannot fill the disk.
constexpr int kMaxFrameCount = 1000;

// The sample times in microseconds of a preview lasting `durationMs`: none for a count below 1, time 0
// alone for 1, else `frameCount` evenly spaced times from 0 to the end (capped at kMaxFrameCount).
std::vector<long long> sampleTimes(long long durationMs, int frameCount);

// The display name made safe as part of a file name: separators and control characters become "_";
// empty when the name is "." or "..", which no picture may be named after.
QString fileNamePart(QString const& displayName);

void checkVideoEffects(int frameCount, QString saveCheckPath, EffectPreviewProvider* provider);
void checkTransitions(int frameCount, QString saveCheckPath, TransitionPreviewProvider* provider);

} // namespace Checker
