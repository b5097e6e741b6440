#include "Timeline/Edit.h"

#include "Message/View.h"
#include "Timeline/Object.h"

#include <exception>
#include <iterator>
#include <utility>

namespace Timeline {

Edit::Edit(PubSub::Details::SinglePublisher<EditRequest> const* publisher, Timeline::Object const* timeline)
    : m_publisher(publisher)
    , m_timeline(timeline)
    , m_active(publisher && timeline)
    , m_uncaught(std::uncaught_exceptions())
{ }

Edit::Edit(Edit&& other)
    : m_publisher(other.m_publisher)
    , m_timeline(other.m_timeline)
    , m_proposal(std::move(other.m_proposal))
    , m_active(std::exchange(other.m_active, false))
    , m_uncaught(std::uncaught_exceptions())
{ }

Edit::~Edit() noexcept(false)
{
    if (!m_active || (m_proposal.clips.empty() && m_proposal.links.empty()))
        return;
    m_active = false;
    EditRequest const request(m_timeline, &m_proposal);
    if (std::uncaught_exceptions() > m_uncaught) {
        try {
            m_publisher->publish(request);
        } catch (std::exception const& error) {
            Message::Details::logFailedCommit(&error);
        } catch (...) {
            Message::Details::logFailedCommit(nullptr);
        }
        return;
    }
    m_publisher->publish(request);
}

namespace {

// The proposed value when there is one, else the stored one; null for none.
template <class Proposed, class Stored>
auto const* lookup(Proposed const& proposed, Stored const* stored, Clip const* key)
{
    using Value = typename Stored::mapped_type;
    // Most edits ask for each clip before they set it, in the order of the clips: a key past the last proposed one
    // is not proposed.
    bool const pastProposed = proposed.empty() || proposed.key_comp()(std::prev(proposed.end())->first, key);
    if (auto const change = pastProposed ? proposed.end() : proposed.find(key); change != proposed.end())
        return change->second ? &*change->second : static_cast<Value const*>(nullptr);
    if (!stored)
        return static_cast<Value const*>(nullptr);
    auto const found = stored->find(key);
    return found == stored->end() ? static_cast<Value const*>(nullptr) : &found->second;
}

// Sets the proposed value of `key`: one set in the order of the keys goes at the end without a search.
template <class Proposed, class Value> void propose(Proposed& proposed, Clip const* key, Value&& value)
{
    if (proposed.empty() || proposed.key_comp()(std::prev(proposed.end())->first, key))
        proposed.emplace_hint(proposed.end(), key, std::forward<Value>(value));
    else
        proposed.insert_or_assign(key, std::forward<Value>(value));
}

} // namespace

ClipTiming const* Edit::timing(Clip const* clip) const
{
    return lookup(m_proposal.clips, m_timeline ? &m_timeline->clips : nullptr, clip);
}

Link const* Edit::link(Clip const* slave) const
{
    return lookup(m_proposal.links, m_timeline ? &m_timeline->links : nullptr, slave);
}

void Edit::setTiming(Clip const* clip, ClipTiming const& timing)
{
    propose(m_proposal.clips, clip, timing);
}

void Edit::removeClip(Clip const* clip)
{
    propose(m_proposal.clips, clip, std::nullopt);
}

void Edit::setLink(Clip const* slave, Link const& link)
{
    propose(m_proposal.links, slave, link);
}

void Edit::removeLink(Clip const* slave)
{
    propose(m_proposal.links, slave, std::nullopt);
}

} // namespace Timeline
