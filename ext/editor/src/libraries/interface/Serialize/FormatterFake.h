#pragma once

#include "Serialize/IFormatter.h"

namespace Serialize {

// Swallows everything: used while a graph is only walked (predeclaration passes).
class FormatterFake : public IFormatter
{
public:
    void write(void const*) override { }
    void write(bool const&) override { }
    void write(int const&) override { }
    void write(unsigned int const&) override { }
    void write(long long const&) override { }
    void write(unsigned long long const&) override { }
    void write(double const&) override { }
    void write(std::string const&) override { }
    void write(Types::String const*) override { }
    void write(Types::Image const*) override { }
    void write(Types::Blob const*) override { }
    void write(Name const&) override { }
    void write(BodyStart const&) override { }
    void write(BodyEnd const&) override { }
    void write(ObjectRef const&) override { }
    void write(ArrayStart const&) override { }
    void write(ArrayEnd const&) override { }
    void write(ItemStart const&) override { }
    void write(ItemEnd const&) override { }
};

} // namespace Serialize
