#include <memory>
#include <stdexcept>
#include <type_traits>

#include <gtest/gtest.h>

#include <corebase/NotNull.h>
#include <corebase/PropagateConstPtr.h>

namespace {

struct Impl
{
    int value = 3;
    int get() { return 1; }
    int get() const { return 2; }
};

} // namespace

TEST(PointerHelpers, NotNullRefusesNullWithTheCallStack)
{
    try {
        Vorlix::NotNull<std::shared_ptr<int>> pointer {std::shared_ptr<int>()};
        ADD_FAILURE() << "null accepted";
    } catch (const std::logic_error& error) {
        const std::string text = error.what();
        EXPECT_EQ(text.rfind("NotNull can not initialized by null\n", 0), 0u) << text;
        EXPECT_GT(text.size(), std::string("NotNull can not initialized by null\n").size());
    }
    const Vorlix::NotNull<std::shared_ptr<int>> pointer(std::make_shared<int>(5));
    EXPECT_EQ(*pointer, 5);
    const std::shared_ptr<int>& held = pointer;
    EXPECT_EQ(held.use_count(), 1);
}

TEST(PointerHelpers, PropagateConstPtrGivesAConstOwnerAConstImplementation)
{
    auto pointer = Vorlix::PropagateConstPtr<Impl, Vorlix::UniquePtr>::Make();
    const auto& constant = pointer;
    EXPECT_EQ(pointer->get(), 1);
    EXPECT_EQ(constant->get(), 2);
    EXPECT_EQ(constant->value, 3);
    static_assert(std::is_same_v<decltype(constant.get()), const Impl*>);
}
