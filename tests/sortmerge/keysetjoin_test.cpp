#include "sortmerge/keysetjoin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sortmerge/keyset.h"

namespace ft {
namespace {

// Several key texts make one, their fields in the order given; each text keeps the meaning it
// has alone, and one in error fails the whole with its own reason and its field number in the whole.
TEST(JoinKeyTextsTest, FieldsFollowInTheOrderGiven) {
    struct Case {
        std::vector<std::string> texts;
        std::string joined;
    };
    const Case cases[] = {
        {{"1,3", "10,2"}, "1,3,10,2"},
        {{"2.9, 3.9"}, "2.9, 3.9"},      // one text stands as typed
        {{"1,3,", "10,2"}, "1,3,10,2"},  // a trailing comma adds no field
        {{"5,", "10,2"}, "5,0,10,2"},    // an empty count stays empty
        {{"1,3 en verder", "4,1"}, "1,3,4,1"},
        {{"5,-2", "", "1,1"}, "5,-2,1,1"},  // an empty text adds nothing
        {{"", ""}, ""},
        {{"1,3", "7", "1,1"}, "1,3,7"},  // a half field does not take the next text's number
        {{"1,3", "abc", "1,1"}, "1,3,abc"},
    };
    for (const Case& c : cases) EXPECT_EQ(JoinKeyTexts(c.texts), c.joined) << c.joined;

    const std::vector<std::string> halfThenMore = {"1,3", "7", "3"};
    KeySet keys;
    std::string reason;
    ASSERT_EQ(keys.ParseKeyPositions(JoinKeyTexts(halfThenMore), reason), 1);
    EXPECT_EQ(reason, "een veld heeft een vanaf en een aantal: 7 alleen is half");

    // Twenty fields over two texts are fine; one more is the whole's 21st.
    std::vector<std::string> texts = {"", ""};
    for (int i = 1; i <= 10; ++i) texts[0] += std::to_string(i) + ",1,";
    for (int i = 11; i <= 20; ++i) texts[1] += std::to_string(i) + ",1,";
    ASSERT_EQ(keys.ParseKeyPositions(JoinKeyTexts(texts)), 0);
    EXPECT_EQ(keys.m_nKeyCount, 20);
    EXPECT_EQ(keys.m_nKeyStart[19], 19);
    texts.push_back("21,1");
    ASSERT_EQ(keys.ParseKeyPositions(JoinKeyTexts(texts), reason), 1);
    EXPECT_EQ(reason, "meer dan 20 velden");
}

}  // namespace
}  // namespace ft
