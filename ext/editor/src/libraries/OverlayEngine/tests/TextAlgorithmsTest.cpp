#include "TextAlgorithms.h"

#include <gtest/gtest.h>

namespace {

TEST(TextAlgorithms, PlainTextOfHtmlKeepsTheWordsAndDropsTheMarkup)
{
    EXPECT_EQ(PlainTextFromHtml("<p>Hello <b>big</b> world</p>"), "Hello big world");
    EXPECT_EQ(PlainTextFromHtml(""), "");
}

} // namespace
