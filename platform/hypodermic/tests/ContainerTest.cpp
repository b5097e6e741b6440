#include <Hypodermic/Hypodermic.h>

#include <gtest/gtest.h>

#include <string>

namespace {

struct IGreeter
{
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
};

struct English : IGreeter
{
    std::string Greet() const override { return "hello"; }
};

struct Dutch : IGreeter
{
    std::string Greet() const override { return "hallo"; }
};

struct Clock
{
    int now = 7;
};

// Takes its collaborators by shared pointer, as the modules do.
struct Desk
{
    Desk(std::shared_ptr<IGreeter> const& greeter, std::shared_ptr<Clock> const& clock)
        : greeter(greeter)
        , clock(clock)
    { }
    std::shared_ptr<IGreeter> greeter;
    std::shared_ptr<Clock> clock;
};

template <int N> struct Part
{
};

// As wide as the capturing module's factory.
struct Wide
{
    template <int... I> static int Count(std::shared_ptr<Part<I>> const&... parts) { return (... + (parts ? 1 : 0)); }

    Wide(std::shared_ptr<Part<0>> const& a0, std::shared_ptr<Part<1>> const& a1, std::shared_ptr<Part<2>> const& a2,
        std::shared_ptr<Part<3>> const& a3, std::shared_ptr<Part<4>> const& a4, std::shared_ptr<Part<5>> const& a5,
        std::shared_ptr<Part<6>> const& a6, std::shared_ptr<Part<7>> const& a7, std::shared_ptr<Part<8>> const& a8,
        std::shared_ptr<Part<9>> const& a9, std::shared_ptr<Part<10>> const& a10, std::shared_ptr<Part<11>> const& a11,
        std::shared_ptr<Part<12>> const& a12, std::shared_ptr<Part<13>> const& a13,
        std::shared_ptr<Part<14>> const& a14, std::shared_ptr<Part<15>> const& a15,
        std::shared_ptr<Part<16>> const& a16, std::shared_ptr<Part<17>> const& a17,
        std::shared_ptr<Part<18>> const& a18, std::shared_ptr<Part<19>> const& a19,
        std::shared_ptr<Part<20>> const& a20, std::shared_ptr<Part<21>> const& a21,
        std::shared_ptr<Part<22>> const& a22, std::shared_ptr<Part<23>> const& a23,
        std::shared_ptr<Part<24>> const& a24, std::shared_ptr<Part<25>> const& a25,
        std::shared_ptr<Part<26>> const& a26, std::shared_ptr<Part<27>> const& a27,
        std::shared_ptr<Part<28>> const& a28)
        : given(Count<0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
            27, 28>(a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, a18, a19, a20, a21,
            a22, a23, a24, a25, a26, a27, a28))
    { }
    int given;
};

template <int... I> void RegisterParts(Hypodermic::ContainerBuilder& builder, std::integer_sequence<int, I...>)
{
    (builder.registerInstance(std::make_shared<Part<I>>()).template as<Part<I>>(), ...);
}

struct Refuses
{
    explicit Refuses(std::shared_ptr<Clock> const&) { throw std::logic_error("NotNull can not initialized by null"); }
};

} // namespace

TEST(Container, ResolvesTypesAsTheirInterfacesAndInstancesAsTheyAre)
{
    Hypodermic::ContainerBuilder builder;
    builder.registerType<English>().as<IGreeter>();
    auto clock = std::make_shared<Clock>();
    builder.registerInstance(clock).as<Clock>();
    auto container = builder.build();

    auto first = container->resolve<IGreeter>();
    auto second = container->resolve<IGreeter>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Greet(), "hello");
    EXPECT_NE(first, second) << "a registered type is made anew on each resolution";
    EXPECT_EQ(container->resolve<Clock>(), clock);
}

TEST(Container, AutowiresEveryConstructorArgument)
{
    Hypodermic::ContainerBuilder builder;
    builder.registerType<Dutch>().as<IGreeter>();
    builder.registerType<Clock>().asSelf();
    builder.registerType<Desk>().asSelf();
    auto desk = builder.build()->resolve<Desk>();
    ASSERT_TRUE(desk->greeter && desk->clock);
    EXPECT_EQ(desk->greeter->Greet(), "hallo");
    EXPECT_EQ(desk->clock->now, 7);

    Hypodermic::ContainerBuilder wide;
    RegisterParts(wide, std::make_integer_sequence<int, 29>());
    wide.registerType<Wide>().asSelf();
    EXPECT_EQ(wide.build()->resolve<Wide>()->given, 29);
}

TEST(Container, AllRegistrationsComeInRegistrationOrderAndTheLastOneWinsAlone)
{
    Hypodermic::ContainerBuilder builder;
    builder.registerType<English>().as<IGreeter>();
    builder.registerType<Clock>().asSelf();
    builder.registerType<Dutch>().as<IGreeter>();
    auto container = builder.build();

    auto all = container->resolveAll<IGreeter>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->Greet(), "hello");
    EXPECT_EQ(all[1]->Greet(), "hallo");
    EXPECT_EQ(container->resolve<IGreeter>()->Greet(), "hallo");
    EXPECT_TRUE(container->resolveAll<Desk>().empty());
}

TEST(Container, AMissingServiceOrAFailingConstructorFailsTheResolution)
{
    Hypodermic::ContainerBuilder builder;
    builder.registerType<Desk>().asSelf();
    builder.registerType<Refuses>().asSelf();
    builder.registerType<Clock>().asSelf();
    auto container = builder.build();
    EXPECT_FALSE(container->isRegistered<IGreeter>());
    EXPECT_THROW(container->resolve<Desk>(), Hypodermic::ResolutionException);
    EXPECT_THROW(container->resolve<Refuses>(), std::logic_error);
}

namespace {

// Shaped like the modules: the interface is a virtual base reached along two paths, behind other bases.
struct IRoot
{
    virtual ~IRoot() = default;
    virtual int Root() const = 0;
};
struct IBranch : virtual IRoot
{
    virtual int Branch() const = 0;
};
struct RootBase : virtual IRoot
{
    int Root() const override { return root; }
    int root = 11;
};
struct Padding
{
    virtual ~Padding() = default;
    double filler[3] = {};
};
struct Leaf : Padding, IBranch, RootBase, std::enable_shared_from_this<Leaf>
{
    explicit Leaf(std::shared_ptr<Clock> const& clock)
        : clock(clock)
    { }
    int Branch() const override { return 22; }
    std::shared_ptr<Clock> clock;
};

} // namespace

TEST(Container, AnInterfaceHeldAsAVirtualBaseComesOutAsTheObjectItself)
{
    Hypodermic::ContainerBuilder builder;
    builder.registerType<Clock>().asSelf();
    builder.registerType<Leaf>().as<IRoot>().as<IBranch>();
    auto container = builder.build();

    auto root = container->resolve<IRoot>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Root(), 11);
    auto* leaf = dynamic_cast<Leaf*>(root.get());
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->clock->now, 7);
    EXPECT_EQ(leaf->shared_from_this().get(), leaf) << "built as a shared object that knows its owner";
    EXPECT_EQ(container->resolve<IBranch>()->Branch(), 22);
    EXPECT_FALSE(container->isRegistered<Leaf>()) << "named interfaces only";
}

TEST(Container, ARegistrationNamedNothingIsResolvedAsItsOwnType)
{
    Hypodermic::ContainerBuilder builder;
    builder.registerType<Clock>();
    builder.registerType<Desk>();
    builder.registerType<English>().as<IGreeter>();
    auto container = builder.build();
    EXPECT_EQ(container->resolveAll<Clock>().size(), 1u);
    ASSERT_TRUE(container->resolve<Desk>());
    EXPECT_FALSE(container->isRegistered<English>());
}

TEST(Container, OneInstanceServesEveryInterfaceItIsRegisteredAs)
{
    auto leaf = std::make_shared<Leaf>(std::make_shared<Clock>());
    Hypodermic::ContainerBuilder builder;
    builder.registerInstance(leaf).as<IRoot>().as<IBranch>().asSelf();
    auto container = builder.build();
    EXPECT_EQ(dynamic_cast<Leaf*>(container->resolve<IRoot>().get()), leaf.get());
    EXPECT_EQ(dynamic_cast<Leaf*>(container->resolve<IBranch>().get()), leaf.get());
    EXPECT_EQ(container->resolve<Leaf>(), leaf);
}
