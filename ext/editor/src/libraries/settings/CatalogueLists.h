#pragma once

#include <deque>
#include <set>
#include <string>

// The product's catalogue lists, shared by every catalogue. The sets hold item tags (preset names),
// matched whole and case-sensitively; the queues hold category ids in display order.
namespace Configuration {

extern std::set<std::string> const disabledPresets;
extern std::set<std::string> const featuredPresets;
extern std::set<std::string> const newPresets;

extern std::deque<std::string> const stickerCategories;
extern std::deque<std::string> const effectCategories;
extern std::deque<std::string> const transitionCategories;

// The navigation tabs the product shows, by tab id, in display order.
extern std::deque<std::string> const buttonsIds;

} // namespace Configuration
