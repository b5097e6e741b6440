#pragma once

#include <codecpolicy/IPolicyEx.h>

namespace Vorlix::Proc::PolicyDefault {

// Policies that allow every implementation.
RefPtr<IPolicyEx> CreateDecoderPolicy();
RefPtr<IPolicyEx> CreateEncoderPolicy();
RefPtr<IPolicyEx> CreateMuxerPolicy();
RefPtr<IPolicyEx> CreateParserPolicy();

} // namespace Vorlix::Proc::PolicyDefault
