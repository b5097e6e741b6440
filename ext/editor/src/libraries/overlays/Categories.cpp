#include "Categories.h"

namespace Overlay {

std::string const FEATURED = "category_featured";
std::string const BASIC = "category_basic";
std::string const ARTISTIC = "category_artistic";
std::string const INTRO = "category_intro";
std::string const SHAPES_WITH_TEXT = "category_shapes_with_text";
std::string const MY_TITLES = "category_my_titles";
std::string const MY_TITLES_DESC = "my titles descr";
std::string const SKETCH = "category_sketch";
std::string const SHAPES = "category_shapes";
std::string const HIGHLIGHTERS = "category_highlighters";

} // namespace Overlay
