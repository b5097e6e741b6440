#pragma once

#include <string>

// Category ids of the title, callout and sticker catalogues, and the one category description.
namespace Overlay {

extern std::string const FEATURED;
extern std::string const BASIC;
extern std::string const ARTISTIC;
extern std::string const INTRO;
extern std::string const SHAPES_WITH_TEXT;
extern std::string const MY_TITLES;
extern std::string const MY_TITLES_DESC;
extern std::string const SKETCH;
extern std::string const SHAPES;
extern std::string const HIGHLIGHTERS;

} // namespace Overlay
