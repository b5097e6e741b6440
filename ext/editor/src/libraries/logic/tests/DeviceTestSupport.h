#pragma once

#include <memory>
#include <vector>

#include "Device/Output.h"
#include "Device/View.h"
#include "Media/Audio.h"
#include "Media/Video.h"

namespace DeviceTest {

// Owns output records the way a player view does, and applies every change request.
template <class M> class OutputOwner : public Device::View<Device::Output<M>>
{
public:
    using Output = Device::Output<M>;

    OutputOwner()
        : PubSub::Agent("OutputOwner")
    { }
    ~OutputOwner() override
    {
        for (Output const* output : m_outputs)
            this->doRemove(output);
    }

    Output const* add(Output* output)
    {
        m_outputs.push_back(output);
        this->doAdd(output, true);
        return output;
    }
    int changes = 0;

protected:
    void changeRequested(Output* stored, Output* edited) override
    {
        ++changes;
        Device::View<Device::Output<M>>::changeRequested(stored, edited);
    }

private:
    std::vector<Output const*> m_outputs;
};

} // namespace DeviceTest
