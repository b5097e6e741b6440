#pragma once

#include "State/Details/ViewBases.h"

namespace State {

// Views of the load and export states alone.
template <class T> class LoadStateView : public Details::LoadStateViewBase<T>
{
public:
    LoadStateView() = default;
    ~LoadStateView() override = default;
};

template <class T> class ExportStateView : public Details::ExportStateViewBase<T>
{
public:
    ExportStateView() = default;
    ~ExportStateView() override = default;
};

} // namespace State
