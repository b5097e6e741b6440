#pragma once

#include <codecpolicy/IPolicyEx.h>
#include <corebase/ScopedFunctionCall.h>

// The codec policies of the media core: built-in exclusions, then the user's stored choices.
namespace CodecPolicy {

Vorlix::RefPtr<Vorlix::Proc::IPolicyEx> decoderPolicy();
Vorlix::RefPtr<Vorlix::Proc::IPolicyEx> encoderPolicy();
Vorlix::RefPtr<Vorlix::Proc::IPolicyEx> muxerPolicy();
Vorlix::RefPtr<Vorlix::Proc::IPolicyEx> parserPolicy();

// Installs the four policies and applies the stored decoder and encoder choices. Once, at start-up.
void load();

// Allows or disables the accelerated decoders and encoders of one accelerator type in the installed decoder and
// encoder policies, in place: neither installed again nor stored, so it lasts until the next call or the end.
void setAcceleratorAllowed(int acceleratorType, bool allowed);
// Disables them as above until the returned call runs, which gives each entry back the state it had (a choice the
// user stored stays).
Vorlix::Core::ScopedFunctionCall disableAcceleratorWhileHeld(int acceleratorType);

} // namespace CodecPolicy
