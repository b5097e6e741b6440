#pragma once

#include <corebase/RefCountable.h>

namespace Vorlix::Proc {

// Combines live inputs into one stream, one packet per Read. The first input leads: its packets'
// stamps are the output's, the others are aligned to them by their own stamps (silence where they
// have nothing) and converted to its format. The stream ends when its inputs have ended; it never
// asks them for their duration.
template <class TStream> class TIFilterJoin : public virtual TStream
{
public:
    // `level` weights the input: 100 leaves it unchanged. Throws Vorlix::InvalidArgumentException
    // for a null input.
    virtual void AddInput(const RefPtr<TStream>& input, int level) = 0;
    virtual int GetInputCount() const = 0;

protected:
    ~TIFilterJoin() override = default;
};

} // namespace Vorlix::Proc
