#pragma once

// Registrations keyed by the type they are resolved as; a registered type is built by handing every
// constructor argument (shared pointers only) from the container. No single instances: every resolution of a
// registered type makes a new object, an instance is handed out as it is.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace Hypodermic {

class Container;

class ResolutionException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

namespace Detail {

using Maker = std::function<std::shared_ptr<void>(Container&)>;

// Stands for one constructor argument; becomes whatever shared pointer the constructor asks for.
template <class Owner> struct AutowiredArgument
{
    Container* container;

    template <class U, class = std::enable_if_t<!std::is_same_v<std::decay_t<U>, Owner>>>
    operator std::shared_ptr<U>() const;
};

template <class T, std::size_t> using ArgumentFor = AutowiredArgument<T>;

template <class T, std::size_t... I> constexpr bool ConstructibleWith(std::index_sequence<I...>)
{
    return std::is_constructible_v<T, ArgumentFor<T, I>...>;
}

constexpr std::size_t MaxArguments = 32;

// The largest argument count the type can be built with.
template <class T, std::size_t N = MaxArguments> constexpr std::size_t Arity()
{
    if constexpr (ConstructibleWith<T>(std::make_index_sequence<N>()))
        return N;
    else if constexpr (N == 0)
        return static_cast<std::size_t>(-1);
    else
        return Arity<T, N - 1>();
}

template <class T, std::size_t... I> std::shared_ptr<T> Construct(Container& container, std::index_sequence<I...>)
{
    return std::make_shared<T>(ArgumentFor<T, I> { &container }...);
}

template <class T> std::shared_ptr<T> Autowire(Container& container)
{
    constexpr std::size_t arity = Arity<T>();
    static_assert(arity != static_cast<std::size_t>(-1), "no constructor taking only shared pointers");
    return Construct<T>(container, std::make_index_sequence<arity>());
}

} // namespace Detail

class Container
{
public:
    explicit Container(std::multimap<std::type_index, Detail::Maker> makers)
        : m_makers(std::move(makers))
    { }

    // The last registration of the type wins; throws ResolutionException when there is none.
    template <class T> std::shared_ptr<T> resolve()
    {
        auto range = m_makers.equal_range(std::type_index(typeid(T)));
        if (range.first == range.second)
            throw ResolutionException(std::string("nothing registered as ") + typeid(T).name());
        return std::static_pointer_cast<T>(std::prev(range.second)->second(*this));
    }

    // Every registration of the type, in registration order.
    template <class T> std::vector<std::shared_ptr<T>> resolveAll()
    {
        std::vector<std::shared_ptr<T>> all;
        auto range = m_makers.equal_range(std::type_index(typeid(T)));
        for (auto it = range.first; it != range.second; ++it)
            all.push_back(std::static_pointer_cast<T>(it->second(*this)));
        return all;
    }

    template <class T> bool isRegistered() const { return m_makers.count(std::type_index(typeid(T))) != 0; }

private:
    std::multimap<std::type_index, Detail::Maker> m_makers; // equal keys keep insertion order
};

namespace Detail {

template <class Owner>
template <class U, class>
AutowiredArgument<Owner>::operator std::shared_ptr<U>() const
{
    return container->template resolve<U>();
}

} // namespace Detail

class ContainerBuilder;

// Names what a registration is resolved as. Named nothing, it is resolved as its own type; named an interface,
// only as what it was named.
template <class T> class Registration
{
public:
    Registration(ContainerBuilder& builder, std::function<std::shared_ptr<T>(Container&)> make)
        : m_builder(builder)
        , m_make(std::move(make))
    { }
    ~Registration();
    Registration(Registration const&) = delete;
    Registration& operator=(Registration const&) = delete;

    template <class I> Registration& as();
    Registration& asSelf() { return as<T>(); }

private:
    ContainerBuilder& m_builder;
    std::function<std::shared_ptr<T>(Container&)> m_make;
    bool m_named = false;
};

class ContainerBuilder
{
public:
    // Built by autowiring on every resolution.
    template <class T> Registration<T> registerType()
    {
        return Registration<T>(*this, [](Container& container) { return Detail::Autowire<T>(container); });
    }

    // Handed out as it is.
    template <class T> Registration<T> registerInstance(std::shared_ptr<T> const& instance)
    {
        return Registration<T>(*this, [instance](Container&) { return instance; });
    }

    std::shared_ptr<Container> build() const { return std::make_shared<Container>(m_makers); }

    void add(std::type_index key, Detail::Maker maker) { m_makers.emplace(key, std::move(maker)); }

private:
    std::multimap<std::type_index, Detail::Maker> m_makers;
};

template <class T> Registration<T>::~Registration()
{
    if (!m_named)
        asSelf();
}

template <class T> template <class I> Registration<T>& Registration<T>::as()
{
    static_assert(std::is_convertible_v<T*, I*>, "the type does not implement the interface");
    m_named = true;
    auto make = m_make;
    // Converted here, where T is known: a virtual base sits at an offset only the object itself can tell.
    m_builder.add(std::type_index(typeid(I)), [make](Container& container) -> std::shared_ptr<void> {
        std::shared_ptr<I> made = make(container);
        return std::static_pointer_cast<void>(made);
    });
    return *this;
}

} // namespace Hypodermic
