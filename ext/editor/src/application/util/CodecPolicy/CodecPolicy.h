#pragma once

#include <codecpolicy/IPolicyEx.h>

// The codec policies of the media core: built-in exclusions, then the user's stored choices.
namespace CodecPolicy {

Vorlix::RefPtr<Vorlix::Proc::IPolicyEx> decoderPolicy();
Vorlix::RefPtr<Vorlix::Proc::IPolicyEx> encoderPolicy();
Vorlix::RefPtr<Vorlix::Proc::IPolicyEx> muxerPolicy();
Vorlix::RefPtr<Vorlix::Proc::IPolicyEx> parserPolicy();

// Installs the four policies and applies the stored decoder and encoder choices. Once, at start-up.
void load();

} // namespace CodecPolicy
