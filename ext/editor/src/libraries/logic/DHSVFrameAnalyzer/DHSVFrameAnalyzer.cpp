#include "DHSVFrameAnalyzer.h"

#include <libSettings/SettingsEffects.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include <procbase/ImplNames.h>

using namespace Vorlix;
using namespace Vorlix::Proc;

// Hands frames, in their order, to the statistics analyzer on a thread of its own.
class DHSVFrameAnalyzer::Behind
{
public:
    explicit Behind(RefPtr<DeltaHSVFrameAnalyzer> analyzer)
        : m_analyzer(std::move(analyzer))
        , m_thread([this] { run(); })
    { }

    ~Behind()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_quit = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

    void push(RefPtr<IDataVideo> frame)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_frames.size() < capacity; });
        m_frames.push_back(std::move(frame));
        m_changed.notify_all();
    }

    void drain()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_frames.empty() && !m_busy; });
    }

    std::exception_ptr takeFailure()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_failure, nullptr);
    }

private:
    static constexpr std::size_t capacity = 4;

    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_quit || !m_frames.empty(); });
            if (m_quit)
                return;
            RefPtr<IDataVideo> frame = std::move(m_frames.front());
            m_frames.pop_front();
            m_busy = true;
            lock.unlock();
            std::exception_ptr failure;
            try {
                m_analyzer->Detect(frame);
            } catch (...) {
                failure = std::current_exception();
            }
            frame.reset();
            lock.lock();
            if (failure && !m_failure)
                m_failure = failure;
            m_busy = false;
            m_changed.notify_all();
        }
    }

    RefPtr<DeltaHSVFrameAnalyzer> m_analyzer;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<RefPtr<IDataVideo>> m_frames;
    std::exception_ptr m_failure;
    bool m_busy = false;
    bool m_quit = false;
    std::thread m_thread; // last: starts once the rest is built
};

RefPtr<DHSVFrameAnalyzer> DHSVFrameAnalyzer::Create(const RefPtr<IEffectFactory>& effectFactory)
{
    return RefPtr<DHSVFrameAnalyzer>(new DHSVFrameAnalyzer(effectFactory));
}

DHSVFrameAnalyzer::DHSVFrameAnalyzer(const RefPtr<IEffectFactory>& effectFactory)
    : m_analyzer(DeltaHSVFrameAnalyzer::Create(effectFactory))
{
    if (effectFactory)
        m_resize = effectFactory->CreateEffectVideo(IResize::CLASS_ID, ImplNames::DEFAULT, nullptr);
}

namespace {

constexpr unsigned kWidth = 320;
constexpr unsigned kHeight = 240;

// Crop-fill to 320 x 240 with the fast scaler: the statistic needs no fine detail. The margins are cut before
// scaling, so only the part that stays is scaled (scaling the whole picture and cutting afterwards costs
// three times as much for the same result).
SettingsResizer cropFill(const Conf::FrameInfo& info)
{
    SettingsResizer settings(kWidth, kHeight, 1, 1, SettingsResizer::Stretch, 2, 0);
    const long long width = info.width;
    const long long height = info.height;
    const long long aspectX = std::max(1, info.aspectX);
    const long long aspectY = std::max(1, info.aspectY);
    // Even margins keep the subsampled colour planes aligned with the picture.
    const auto split = [](long long cut, int& first, int& second) {
        first = static_cast<int>(cut / 2 / 2 * 2);
        second = static_cast<int>(cut - first);
    };
    if (width * aspectX * kHeight > height * aspectY * kWidth) {
        const long long kept
            = std::max(1LL, std::llround(double(height * aspectY * kWidth) / double(aspectX * kHeight)));
        if (kept < width)
            split(width - kept, settings.marginLeft, settings.marginRight);
    } else {
        const long long kept
            = std::max(1LL, std::llround(double(width * aspectX * kHeight) / double(aspectY * kWidth)));
        if (kept < height)
            split(height - kept, settings.marginTop, settings.marginBottom);
    }
    return settings;
}

} // namespace

DHSVFrameAnalyzer::~DHSVFrameAnalyzer() = default;

void DHSVFrameAnalyzer::drain() const
{
    if (m_behind)
        m_behind->drain();
}

bool DHSVFrameAnalyzer::Initialize(const Core::Property& configuration)
{
    drain();
    return m_analyzer->Initialize(configuration);
}

Core::Property DHSVFrameAnalyzer::GetResult() const
{
    drain();
    return m_analyzer->GetResult();
}

void DHSVFrameAnalyzer::Detect(RefPtr<IDataVideo>& frame)
{
    if (!frame)
        return;
    if (m_resize) {
        const Conf::FrameInfo info = frame->GetFrameInfo();
        if (info != m_resizedInfo) {
            m_resize->SetSettings(cropFill(info));
            m_resizedInfo = info;
        }
        m_resize->Process(frame);
    }
    if (!m_behind)
        m_behind = std::make_unique<Behind>(m_analyzer);
    if (std::exception_ptr failure = m_behind->takeFailure())
        std::rethrow_exception(failure);
    m_behind->push(frame);
}

std::map<long long, double> DHSVFrameAnalyzer::GetStatMap() const
{
    drain();
    // Scene thresholds are given in percent.
    std::map<long long, double> stats = m_analyzer->GetStatMap();
    for (auto& entry : stats)
        entry.second *= 100.0;
    return stats;
}

RefPtr<IFrameProcessor<IDataVideo>> DHSVFrameAnalyzer::GetAnalyzer() const
{
    drain();
    return m_analyzer;
}
