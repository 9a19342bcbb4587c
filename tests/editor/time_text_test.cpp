// The editor's time texts: a time in milliseconds as the editor shows it, and the top row's time.
#include "editor_fixture.h"

namespace {

TEST(PositionTimeTest, Text) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0:00.000"},       {1080, "0:01.080"},       {59999, "0:59.999"}, {60000, "1:00.000"},
        {754321, "12:34.321"}, {30000000, "500:00.000"}, {-5, "0:00.000"},
    };
    for (const auto& [ms, text] : cases) {
        EXPECT_EQ(TimeText(ms), text) << ms;
    }
}

class TopTimeTest : public EditorTest {};

TEST_F(TopTimeTest, TheTopRowsTimeFollowsScrollAndBpm) {
    EXPECT_EQ(session.view().topTime, NoTimeText);
    EnterBpm(0, "140");
    EXPECT_EQ(session.view().topTime, "0:00.000");
    session.Scroll(10);
    EXPECT_EQ(session.view().topTime, "0:01.080");
    EnterBpm(0, "150");  // row 0 now stands for position 10: a change there
    session.Scroll(12);
    EXPECT_EQ(session.view().topTime, "0:01.280");
    EXPECT_EQ(PositionTime(session.document(), 12), 1280);
}

}  // namespace
