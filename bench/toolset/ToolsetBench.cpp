// A selection change on a timeline of 2,000 clips (1,500 videos on the main track, 500 music clips), run
// through the editor engine and the timeline controller, in rounds that end with each row's ratio to its floor:
//   SelectOneWithToolset  one other video clip selected, with the tools page shown: until every tool panel's
//                         editor record holds the new clip set and the page's load and sync runs are done
//   SelectOnePlainPage    its floor: the same selection change with, in place of the tools page, a plain page
//                         doing the same work at once when it hears of the change: a record per tool panel
//                         copied from the selection, the shown general panel's controls loaded from the selected
//                         clips, each shown header's applied mark and each panel's enabled state set, and what
//                         changed repainted
//   SelectOneAlone        the same selection change with no page at all: the engine and controller alone
//   SelectAllWithToolset  every clip selected (from one), with the tools page
//   SelectAllPlainPage    its floor: that with the plain page
// Each step ends when the event loop has nothing left to do (posted events and 0 ms timers drained), so
// every side waits for the same work. Times are wall-clock per selection change.
#include "TimelineClient.h"
#include "Tools/AbstractTimelineTool.h"
#include "Tools/ToolsetWidget.h"

#include "Composition/Controller.h"
#include "Composition/Object.h"
#include "Editor/Controller.h"
#include "Editor/Object.h"
#include "Effect/Helper.h"
#include "Media/File.h"
#include "Media/Video.h"
#include "SceneTools/AbstractSceneTool.h"
#include "Timeline/Clip.h"
#include "Timeline/Controller.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"
#include "Types/String.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimeEdit>
#include <QToolButton>

#include "Rounds.h"
#include "StepTimes.h"

#include <algorithm>
#include <array>
#include <utility>

#include <memory>
#include <set>
#include <vector>

namespace {

using BenchSupport::drain;

constexpr int kClips = 2000;
constexpr long long kLength = 4000;

class Client : public TimelineTest::Proposer
{
public:
    Client()
        : PubSub::Agent("ToolsetBench")
    { }
};

// The plainest form of the tools page's work on a selection change, done as soon as the change is heard.
// Its controls are plain widgets of the kinds and number the tools page shows: the general video panel's rows
// and the video tab's eight headers.
class PlainPage : public QWidget, public Timeline::View
{
public:
    // Eleven video panels (five timeline tools and six scene tools) and five sound panels.
    static constexpr std::size_t kPictureRecords = 11;
    static constexpr std::size_t kRecords = 16;
    static constexpr int kHeaders = 8;

    explicit PlainPage(Timeline::Object const* timeline)
        : PubSub::Agent("ToolsetBench::PlainPage")
        , m_timeline(timeline)
    {
        auto* grid = new QGridLayout(this);
        int row = 0;
        // A labelled row of controls, each in a column of its own.
        auto const addRow = [&](char const* text, std::initializer_list<QWidget*> controls) {
            grid->addWidget(new QLabel(QString::fromLatin1(text)), row, 0);
            int column = 1;
            for (QWidget* control : controls)
                grid->addWidget(control, row, column++);
            ++row;
        };
        auto const slider = [](int least, int most) {
            auto* made = new QSlider(Qt::Horizontal);
            made->setRange(least, most);
            return made;
        };
        auto const spinBox = [](int least, int most) {
            auto* made = new QSpinBox;
            made->setRange(least, most);
            return made;
        };
        auto const fadeBox = [] {
            auto* made = new QDoubleSpinBox;
            made->setRange(0, 10);
            made->setDecimals(1);
            return made;
        };
        m_mute = new QToolButton;
        m_mute->setCheckable(true);
        addRow("Volume:", {m_volumeSlider = slider(0, 400), m_volume = spinBox(0, 400), m_mute});
        addRow("Normalize:", {m_normalize = new QCheckBox});
        addRow("Video speed:", {m_speedSlider = slider(10, 1000), m_speed = spinBox(10, 1000)});
        addRow("Reverse:", {m_reverse = new QCheckBox});
        addRow("Opacity:", {m_opacitySlider = slider(0, 100), m_opacity = spinBox(0, 100)});
        m_duration = new QTimeEdit;
        m_duration->setDisplayFormat(QStringLiteral("HH:mm:ss.zzz"));
        addRow("Duration:", {m_duration});
        addRow("Fade In:", {m_fadeInSlider = slider(0, 20), m_fadeIn = fadeBox()});
        addRow("Fade Out:", {m_fadeOutSlider = slider(0, 20), m_fadeOut = fadeBox()});
        for (int k = 0; k < kHeaders; ++k) {
            auto* applied = new QToolButton;
            applied->setCheckable(true);
            grid->addWidget(applied, row, 0);
            grid->addWidget(new QPushButton(QStringLiteral("Tool %1").arg(k + 1)), row++, 1, 1, 3);
            m_applied[std::size_t(k)] = applied;
        }
        for (QWidget*& panel : m_panels) {
            panel = new QWidget(this);
            panel->hide();
        }
        timelineObserve(timeline);
    }
    ~PlainPage() override { timelineForget(m_timeline); }

    // Whether the records hold the selection's clips of their kind.
    bool recordsFollow(std::set<Timeline::Clip const*> const& selection) const
    {
        auto const [pictures, sounds] = kinds(selection);
        for (std::size_t i = 0; i < kRecords; ++i) {
            if (m_records[i] != (i < kPictureRecords ? pictures : sounds))
                return false;
        }
        return m_panels[1]->isEnabled() == (pictures.size() == 1);
    }

protected:
    using Selection::View<Timeline::Clip>::selectionChanged;
    void selectionChanged() override
    {
        std::set<Timeline::Clip const*> selected;
        for (auto const& entry : Selection::View<Timeline::Clip>::knownObjects())
            selected.insert(entry.first->items.begin(), entry.first->items.end());
        auto const [pictures, sounds] = kinds(selected);
        for (std::size_t i = 0; i < kRecords; ++i)
            m_records[i] = i < kPictureRecords ? pictures : sounds;
        loadGeneralPanel(pictures);
        for (std::size_t k = 0; k < m_applied.size(); ++k) {
            auto const& record = m_records[k];
            QSignalBlocker const quiet(m_applied[k]);
            m_applied[k]->setChecked(std::any_of(
                record.begin(), record.end(), [](Timeline::Clip const* clip) { return !clip->effects.empty(); }));
        }
        for (std::size_t i = 0; i < kRecords; ++i)
            m_panels[i]->setEnabled(i == 1 ? pictures.size() == 1 : !m_records[i].empty());
    }

private:
    // The clips the video panels take and those the sound panels take.
    static std::pair<std::set<Timeline::Clip const*>, std::set<Timeline::Clip const*>> kinds(
        std::set<Timeline::Clip const*> const& clips)
    {
        std::set<Timeline::Clip const*> pictures, sounds;
        for (Timeline::Clip const* clip : clips) {
            if (clip->type == Timeline::Clip::VideoClip)
                pictures.insert(clip);
            if (clip->type == Timeline::Clip::VideoClip || clip->type == Timeline::Clip::AudioClip)
                sounds.insert(clip);
        }
        return {pictures, sounds};
    }

    // The value all the clips share, or `mixed` where they differ.
    template <class Value, class Of>
    Value shared(std::set<Timeline::Clip const*> const& clips, Value mixed, Of const& of) const
    {
        auto clip = clips.begin();
        Value const first = of(*clip, m_timeline->clips.at(*clip));
        for (++clip; clip != clips.end(); ++clip) {
            if (of(*clip, m_timeline->clips.at(*clip)) != first)
                return mixed;
        }
        return first;
    }

    void loadGeneralPanel(std::set<Timeline::Clip const*> const& clips)
    {
        if (clips.empty())
            return;
        using Clip = Timeline::Clip;
        using Timing = Timeline::ClipTiming;
        int const volume = shared(clips, 100, [](Clip const* c, Timing const&) { return c->volume; });
        bool const normalize = shared(clips, false, [](Clip const* c, Timing const&) { return c->volumeNormalize; });
        int const speed = shared(clips, 100, [](Clip const* c, Timing const& t) {
            return t.sourceDuration > 0 ? int(c->sourceDuration * 100 / t.sourceDuration) : 100;
        });
        bool const reversed = shared(clips, false, [](Clip const*, Timing const& t) { return t.reversed; });
        long long const duration = shared(clips, 0LL, [](Clip const*, Timing const& t) { return t.duration; });
        long long const fadeIn = shared(clips, 0LL, [](Clip const*, Timing const& t) { return t.fadeInDuration; });
        long long const fadeOut = shared(clips, 0LL, [](Clip const*, Timing const& t) { return t.fadeOutDuration; });
        QList<QWidget*> const controls {m_volume, m_volumeSlider, m_mute, m_normalize, m_speed, m_speedSlider,
            m_reverse, m_opacity, m_opacitySlider, m_duration, m_fadeIn, m_fadeInSlider, m_fadeOut, m_fadeOutSlider};
        for (QWidget* control : controls)
            control->blockSignals(true);
        m_volume->setValue(volume);
        m_volumeSlider->setValue(volume);
        m_mute->setChecked(volume == 0);
        m_normalize->setChecked(normalize);
        m_speed->setValue(speed);
        m_speedSlider->setValue(speed);
        m_reverse->setChecked(reversed);
        m_opacity->setValue(100);
        m_opacitySlider->setValue(100);
        m_duration->setTime(QTime(0, 0).addMSecs(int(duration)));
        m_fadeIn->setValue(fadeIn / 1000.0);
        m_fadeInSlider->setValue(int(fadeIn / 500));
        m_fadeOut->setValue(fadeOut / 1000.0);
        m_fadeOutSlider->setValue(int(fadeOut / 500));
        for (QWidget* control : controls)
            control->blockSignals(false);
    }

    Timeline::Object const* const m_timeline;
    QSpinBox *m_volume, *m_speed, *m_opacity;
    QSlider *m_volumeSlider, *m_speedSlider, *m_opacitySlider, *m_fadeInSlider, *m_fadeOutSlider;
    QToolButton* m_mute;
    QCheckBox *m_normalize, *m_reverse;
    QTimeEdit* m_duration;
    QDoubleSpinBox *m_fadeIn, *m_fadeOut;
    std::array<QToolButton*, kHeaders> m_applied {};
    std::array<QWidget*, kRecords> m_panels {};
    std::array<std::set<Timeline::Clip const*>, kRecords> m_records;
};

enum class Page { Toolset, Plain, None };

struct Timeline2000
{
    explicit Timeline2000(Page page)
        : timeline(client.addTimeline())
    {
        picture.width = 1280;
        picture.height = 720;
        composition.video = &picture;
        file.path = &path;
        file.isOpened = true;
        file.length = 100000;
        file.composition = &composition;
        {
            auto chain = client.timelineChange(timeline);
            for (int i = 0; i < kClips; ++i) {
                bool const music = i % 4 == 3;
                auto* clip = new Timeline::Clip;
                clip->type = music ? Timeline::Clip::AudioClip : Timeline::Clip::VideoClip;
                clip->file = music ? nullptr : &file;
                clip->sourceDuration = kLength;
                Timeline::ClipTiming timing;
                timing.track = music ? TrackTypes::Music : TrackTypes::MainVideo;
                timing.timestamp = music ? (i / 4) * kLength * 3 : (i - i / 4) * kLength;
                timing.duration = kLength;
                timing.sourceDuration = kLength;
                chain->clips[clip] = timing;
                clips.push_back(clip);
            }
        }
        if (page == Page::Toolset) {
            toolset = std::make_unique<ToolsetWidget>();
            toolset->resize(622, 611);
            toolset->setTimeline(timeline);
            toolset->show();
        } else if (page == Page::Plain) {
            plain = std::make_unique<PlainPage>(timeline);
            plain->resize(622, 611);
            plain->show();
        }
        drain();
    }

    // Whether every panel's record holds only clips of the selection (none for panels that refuse it).
    bool recordsFollow(std::set<Timeline::Clip const*> const& selection) const
    {
        if (plain)
            return plain->recordsFollow(selection);
        if (!toolset)
            return true;
        auto const within = [&](Editor::Object const* editor) {
            for (Timeline::Clip const* clip : editor->clips) {
                if (!selection.count(clip))
                    return false;
            }
            return true;
        };
        for (AbstractTimelineTool* tool : toolset->timelineTools()) {
            if (!within(tool->editor()))
                return false;
        }
        for (AbstractSceneTool* tool : toolset->sceneTools()) {
            if (!within(tool->editorObject()))
                return false;
        }
        return toolset->panel(ToolsetWidget::ColorTool)->isEnabled() == (selection.size() == 1);
    }

    Types::String path {QStringLiteral("/media/video.mp4")};
    Media::Video picture;
    Composition::Object composition;
    Media::File file;
    Editor::Controller editors;
    Effect::Helper effects;
    Composition::Controller compositions;
    Timeline::Controller controller;
    Client client;
    Timeline::Object const* timeline;
    std::vector<Timeline::Clip const*> clips;
    std::unique_ptr<ToolsetWidget> toolset;
    std::unique_ptr<PlainPage> plain;
};

// Whether a page's records follow, looked at outside the timed part; false ends the row with an error.
bool checked(benchmark::State& state, Timeline2000 const& fixture, std::set<Timeline::Clip const*> const& selection)
{
    state.PauseTiming();
    bool const follows = fixture.recordsFollow(selection);
    state.ResumeTiming();
    if (!follows)
        state.SkipWithError("a panel's record did not follow the selection");
    return follows;
}

void selectOne(benchmark::State& state, Page page)
{
    Timeline2000 fixture(page);
    size_t next = 0;
    for (auto _ : state) {
        // Video clips only, so that every video panel takes each new selection.
        do
            next = (next + 1) % fixture.clips.size();
        while (fixture.clips[next]->type != Timeline::Clip::VideoClip);
        std::set<Timeline::Clip const*> const selection {fixture.clips[next]};
        fixture.client.select(fixture.timeline, selection);
        drain();
        if (!checked(state, fixture, selection))
            break;
    }
}

void SelectOneWithToolset(benchmark::State& state)
{
    selectOne(state, Page::Toolset);
}
BENCHMARK(SelectOneWithToolset)->Unit(benchmark::kMillisecond)->UseRealTime();

void SelectOnePlainPage(benchmark::State& state)
{
    selectOne(state, Page::Plain);
}
BENCHMARK(SelectOnePlainPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void SelectOneAlone(benchmark::State& state)
{
    selectOne(state, Page::None);
}
BENCHMARK(SelectOneAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void selectAll(benchmark::State& state, Page page)
{
    Timeline2000 fixture(page);
    std::set<Timeline::Clip const*> const all(fixture.clips.begin(), fixture.clips.end());
    for (auto _ : state) {
        state.PauseTiming();
        fixture.client.select(fixture.timeline, {fixture.clips.front()});
        drain();
        state.ResumeTiming();
        fixture.client.select(fixture.timeline, all);
        drain();
        if (!checked(state, fixture, all))
            break;
    }
}

void SelectAllWithToolset(benchmark::State& state)
{
    selectAll(state, Page::Toolset);
}
BENCHMARK(SelectAllWithToolset)->Unit(benchmark::kMillisecond)->UseRealTime();

void SelectAllPlainPage(benchmark::State& state)
{
    selectAll(state, Page::Plain);
}
BENCHMARK(SelectAllPlainPage)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return BenchSupport::runRounds(argc, argv,
        {{"SelectOneWithToolset", "SelectOnePlainPage"}, {"SelectAllWithToolset", "SelectAllPlainPage"}}, {}, 3);
}
