#pragma once

namespace Preview {

// Adds the links that apply a previewed item when connected; takes them back when destroyed.
class AbstractConnector
{
public:
    virtual ~AbstractConnector() = default;
    virtual void connect() = 0;
};

} // namespace Preview
