#include "Connection/Edit.h"

#include "Connection/RawView.h"

#include <exception>
#include <utility>

namespace Connection {

void applyStep(RawObject& record, EditStep const& step)
{
    switch (step.kind) {
    case EditStep::AddLink:
        record.src2tgt[step.source].insert(step.target);
        break;
    case EditStep::RemoveLink:
        record.src2tgt[step.source].erase(step.target);
        break;
    case EditStep::DropLink: {
        auto const entry = record.src2tgt.find(step.source);
        if (entry != record.src2tgt.end())
            entry->second.erase(step.target);
        break;
    }
    case EditStep::AddSource:
        record.src2tgt[step.source];
        break;
    case EditStep::RemoveSource:
        record.src2tgt.erase(step.source);
        break;
    }
}

Edit::Edit(RawView* view, RawObject* record, bool adding)
    : m_view(view)
    , m_record(record)
    , m_active(view && record)
    , m_uncaught(std::uncaught_exceptions())
{
    // An add request for the view's own record, which the synchronizer answers.
    if (adding && m_active)
        m_chain.emplace(view, record, false);
}

Edit::Edit(Edit&& other)
    : m_view(other.m_view)
    , m_record(other.m_record)
    , m_steps(std::move(other.m_steps))
    , m_active(std::exchange(other.m_active, false))
    , m_uncaught(std::uncaught_exceptions())
{
    if (other.m_chain) {
        m_chain.emplace(std::move(*other.m_chain));
        other.m_chain.reset();
    }
}

Edit::~Edit() noexcept(false)
{
    if (!m_active)
        return;
    m_active = false;
    if (std::uncaught_exceptions() > m_uncaught) {
        try {
            commit();
        } catch (std::exception const& error) {
            Message::Details::logFailedCommit(&error);
        } catch (...) {
            Message::Details::logFailedCommit(nullptr);
        }
        return;
    }
    commit();
}

void Edit::commit()
{
    if (m_chain) {
        // The chain commits when it goes, here rather than inside the optional.
        SetterChain chain(std::move(*m_chain));
        m_chain.reset();
        return;
    }
    m_view->requestEdit(m_record, m_steps);
}

RawObject* Edit::edited()
{
    if (!m_chain) {
        m_chain.emplace(m_view->Message::View<RawObject>::change(m_record));
        for (EditStep const& step : m_steps)
            applyStep(*m_chain->edited(), step);
        m_steps.clear();
    }
    return m_chain->edited();
}

void Edit::step(EditStep::Kind kind, void const* source, void const* target)
{
    if (m_chain)
        applyStep(*m_chain->edited(), EditStep {kind, source, target});
    else
        m_steps.push_back(EditStep {kind, source, target});
}

void Edit::addLink(void const* source, void const* target)
{
    step(EditStep::AddLink, source, target);
}

void Edit::removeLink(void const* source, void const* target)
{
    step(EditStep::RemoveLink, source, target);
}

void Edit::addSource(void const* source)
{
    step(EditStep::AddSource, source, nullptr);
}

void Edit::removeSource(void const* source)
{
    step(EditStep::RemoveSource, source, nullptr);
}

} // namespace Connection
