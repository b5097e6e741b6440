#include "Player/PlayerControlPanelParts.h"

#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Playback/Object.h"

#include <VTimelineSlider.h>
#include <libSettings/ExportResize.h>

#include <algorithm>

// Rows from the top, five columns each.
const int PlayerControlPanel::LedFormatter::nums[10][PlayerControlPanel::LedFormatter::Rows][5] = {
    {{0, 1, 1, 1, 0}, {1, 0, 0, 0, 1}, {1, 0, 0, 0, 1}, {1, 0, 0, 0, 1}, {1, 0, 0, 0, 1}, {1, 0, 0, 0, 1}, {0, 1, 1, 1, 0}},
    {{0, 0, 1, 0, 0}, {0, 1, 1, 0, 0}, {1, 0, 1, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 1, 0, 0}, {1, 1, 1, 1, 1}},
    {{0, 1, 1, 1, 0}, {1, 0, 0, 0, 1}, {1, 0, 0, 0, 1}, {0, 0, 0, 1, 0}, {0, 0, 1, 0, 0}, {0, 1, 0, 0, 0}, {1, 1, 1, 1, 1}},
    {{0, 1, 1, 1, 0}, {1, 0, 0, 0, 1}, {0, 0, 0, 0, 1}, {0, 0, 1, 1, 0}, {0, 0, 0, 0, 1}, {1, 0, 0, 0, 1}, {0, 1, 1, 1, 0}},
    {{0, 0, 0, 1, 0}, {0, 0, 1, 1, 0}, {0, 1, 0, 1, 0}, {1, 0, 0, 1, 0}, {1, 1, 1, 1, 1}, {0, 0, 0, 1, 0}, {0, 0, 0, 1, 0}},
    {{1, 1, 1, 1, 1}, {1, 0, 0, 0, 0}, {1, 1, 1, 1, 0}, {0, 0, 0, 0, 1}, {0, 0, 0, 0, 1}, {1, 0, 0, 0, 1}, {0, 1, 1, 1, 0}},
    {{0, 1, 1, 1, 0}, {1, 0, 0, 0, 0}, {1, 1, 1, 1, 0}, {1, 0, 0, 0, 1}, {1, 0, 0, 0, 1}, {1, 0, 0, 0, 1}, {0, 1, 1, 1, 0}},
    {{1, 1, 1, 1, 1}, {0, 0, 0, 0, 1}, {0, 0, 0, 1, 0}, {0, 0, 1, 0, 0}, {0, 1, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 1, 0, 0, 0}},
    {{0, 1, 1, 1, 0}, {1, 0, 0, 0, 1}, {1, 0, 0, 0, 1}, {0, 1, 1, 1, 0}, {1, 0, 0, 0, 1}, {1, 0, 0, 0, 1}, {0, 1, 1, 1, 0}},
    {{0, 1, 1, 1, 0}, {1, 0, 0, 0, 1}, {1, 0, 0, 0, 1}, {1, 0, 0, 0, 1}, {0, 1, 1, 1, 1}, {0, 0, 0, 0, 1}, {0, 1, 1, 1, 0}},
};

PlayerControlPanel::LedFormatter::LedFormatter()
    : m_matrix(Columns, QVector<int>(Rows, 0))
{ }

void PlayerControlPanel::LedFormatter::clear()
{
    for (QVector<int>& column : m_matrix)
        column.fill(0);
}

PlayerControlPanel::LedFormatter::Matrix PlayerControlPanel::LedFormatter::format(qint64 time)
{
    // A position before the bound range's start has no picture of its own: it shows the zero time.
    qint64 const t = std::max<qint64>(time, 0);
    clear();
    qint64 const h = t / 3600000;
    int g = h <= 0 ? -1 : 1;
    drawNumber(int((h / 10) % 10), 0, g);
    drawNumber(int(h % 10), 6, g);
    drawDelimeter(12, g);
    qint64 const m = (t % 3600000) / 60000;
    g = (h <= 0 && m <= 0) ? -1 : 1;
    drawNumber(int(m / 10), 14, g);
    drawNumber(int(m % 10), 20, g);
    drawDelimeter(26, g);
    qint64 const s = (t % 60000) / 1000;
    if (s > 0)
        g = 1;
    drawNumber(int(s / 10), 28, g);
    drawNumber(int(s % 10), 34, g);
    drawDot(40, g);
    qint64 const f = t % 1000;
    if (f > 0)
        g = 1;
    drawNumber(int(f / 100), 42, g);
    drawNumber(int((f % 100) / 10), 48, g);
    drawNumber(int(f % 10), 54, g);
    return m_matrix;
}

void PlayerControlPanel::LedFormatter::drawNumber(int digit, int column, int value)
{
    if (digit < 0 || digit > 9 || column < 0 || column + 5 > Columns)
        return;
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < Rows; ++y)
            m_matrix[column + x][y] = value * nums[digit][y][x];
    }
}

void PlayerControlPanel::LedFormatter::drawDelimeter(int column, int value)
{
    if (column < 0 || column >= Columns)
        return;
    m_matrix[column][2] = value;
    m_matrix[column][4] = value;
}

void PlayerControlPanel::LedFormatter::drawDot(int column, int value)
{
    if (column < 0 || column >= Columns)
        return;
    m_matrix[column][6] = value;
}

PlayerControlPanel::VideoDownScaler::VideoDownScaler()
    : PubSub::Agent("VideoDownScaler")
{
    m_video.width = 1920;
    m_video.height = 1080;
    m_video.frameRateN = 30000;
    m_video.frameRateD = 1001;
    m_video.aspectX = 1;
    m_video.aspectY = 1;
    m_video.resizeMode = Media::Video::Letterbox;
    m_video.forExport = false;
    Media::View<Media::Video>::doAdd(&m_video, true);
}

PlayerControlPanel::VideoDownScaler::~VideoDownScaler()
{
    setComposition(nullptr);
    Media::View<Media::Video>::doRemove(&m_video);
}

void PlayerControlPanel::VideoDownScaler::setComposition(Composition::Object const* composition)
{
    if (m_composition) {
        Composition::Object const* previous = m_composition;
        m_composition = nullptr;
        {
            auto chain = CompositionView::change(previous);
            chain->videos.erase(&m_video);
        }
        CompositionView::forget(previous);
    }
    m_composition = composition;
    if (m_composition) {
        prepareComposition();
        rescaleVideo();
    }
}

void PlayerControlPanel::VideoDownScaler::prepareComposition()
{
    if (!m_composition)
        return;
    CompositionView::observe(m_composition);
    auto chain = CompositionView::change(m_composition);
    chain->videos.insert(&m_video);
}

void PlayerControlPanel::VideoDownScaler::rescaleVideo()
{
    if (!m_composition || !m_composition->video)
        return;
    Media::Video const& source = *m_composition->video;
    Vorlix::Conf::FrameInfo const frame(unsigned(std::max(0, source.width)), unsigned(std::max(0, source.height)),
        source.aspectX, source.aspectY);
    Vorlix::Proc::SettingsResizer const resizer(800, 600, 1, 1, Vorlix::Proc::SettingsResizer::SourceSize, 4, 0);
    // Export reads fit 5 as the source size; the preview asks for the fit inside the box.
    Vorlix::Conf::FrameInfo const size = Vorlix::Proc::GetFittedFrameSize(resizer, frame);
    auto chain = Media::View<Media::Video>::change(&m_video);
    chain->width = int(size.width);
    chain->height = int(size.height);
    chain->aspectX = size.aspectX;
    chain->aspectY = size.aspectY;
    chain->resizeMode = source.resizeMode;
}

void PlayerControlPanel::VideoDownScaler::videoChanged(Composition::Object const* composition)
{
    if (composition == m_composition)
        rescaleVideo();
}

void PlayerControlPanel::VideoDownScaler::compositionRemoved(Composition::Object const* composition)
{
    // A composition that leaves the model takes the preview video with it.
    if (composition == m_composition)
        m_composition = nullptr;
}

PlayerControlPanel::PlaybackBounder::PlaybackBounder(Playback::Object const* playback, VTimelineSlider* slider)
    : PubSub::Agent("PlayerControlPanel::PlaybackBounder")
    , m_playback(playback)
    , m_slider(slider)
{
    Playback::Details::ObjectViewBase::observe(playback);
}

PlayerControlPanel::PlaybackBounder::~PlaybackBounder() = default;

void PlayerControlPanel::PlaybackBounder::playbackChanged(
    Playback::Object const* playback, Playback::Object const* before, Playback::Object const* after)
{
    Playback::View::playbackChanged(playback, before, after);
    if (playback != m_playback)
        return;
    if (before->boundRange == after->boundRange && before->position == after->position)
        return;
    if (before->boundRange != after->boundRange) {
        if (before->boundRange)
            Composition::RangeView::forget(before->boundRange);
        if (after->boundRange)
            Composition::RangeView::observe(after->boundRange);
    }
    if (before->position && before->boundRange)
        Links::removeConnection(before->position, before->boundRange);
    if (after->position && after->boundRange)
        Links::addConnection(after->position, after->boundRange);
}

void PlayerControlPanel::PlaybackBounder::rangeAdded(Composition::Range const* range)
{
    m_slider->setBoundRange(range->from, range->to);
}

void PlayerControlPanel::PlaybackBounder::rangeChanged(
    Composition::Range const*, Composition::Range const*, Composition::Range const* after)
{
    if (after)
        m_slider->setBoundRange(after->from, after->to);
}

void PlayerControlPanel::PlaybackBounder::rangeRemoved(Composition::Range const* range)
{
    m_slider->removeBoundRange();
    if (m_playback->boundRange == range) {
        auto chain = Playback::Details::ObjectViewBase::change(m_playback);
        chain->boundRange = nullptr;
    }
}
