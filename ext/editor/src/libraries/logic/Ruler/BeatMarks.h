#pragma once

#include <map>
#include <set>

namespace Timeline {
class Clip;
}

namespace Ruler {

// The beat marks of one clip with a rhythm: its beats thinned to about one per interval, those inside the
// clip's visible part, at their timeline times.
class ClipBeats
{
public:
    explicit ClipBeats(Timeline::Clip const* clip);
    virtual ~ClipBeats();

    Timeline::Clip const* clip() const { return m_clip; }
    void setSelected(bool selected) { m_selected = selected; }
    bool selected() const { return m_selected; }

    // Recomputes the marks from the clip's timing in its timeline and its rhythm.
    void map();
    std::map<long long, bool> const& marks() const { return m_marks; }
    std::map<long long, double> const& filteredBeats() const { return m_filtered; }

protected:
    // Thins the rhythm's beats (source µs) to about one per interval.
    virtual std::map<long long, double> filtrate(std::map<long long, double> const& beats, long long intervalUs) const;

private:
    Timeline::Clip const* m_clip;
    std::map<long long, bool> m_marks; // timeline ms to the selected flag
    bool m_selected = false;
    std::map<long long, double> m_filtered; // source µs to strength
};

// The ruler's marks from the clips' marks: excluded clips are left out, and where a selected and an
// unselected clip mark the same time the selected mark wins. Each clip's marks are recomputed.
std::map<long long, bool> mergeBeatMarks(std::map<Timeline::Clip const*, ClipBeats*> const& engines,
    std::set<Timeline::Clip const*> const& selection, std::set<Timeline::Clip const*> const& excluded);

} // namespace Ruler
