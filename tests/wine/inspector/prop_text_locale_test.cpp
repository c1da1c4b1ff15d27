// The inspector's number and time texts in locales that Wine's own does not
// give: an empty decimal separator, no AM and PM designators, a failing call.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/convert.h"
#include "inspector/velPropText.h"
#include "wine/support/fake_locale.h"

namespace ts::test {
namespace {

using inspector::FloatText;
using inspector::TextToFloat;
using inspector::TextToTime;

TEST(PropTextLocale, NumbersKeepTheirSeparatorAndTimesTheirDesignators) {
  const struct {
    const char* what;
    std::map<unsigned long, std::string> answers;
    const char* onePointFive;  // FloatText(1.5)
    const char* pm;            // "2:30" and this: a time of 14:30, or null: an error
  } cases[] = {
      {"every call fails", {}, "1.5", "2:30 PM"},
      {"an empty separator, no designators",
       {{LOCALE_SDECIMAL, ""}, {LOCALE_S1159, ""}, {LOCALE_S2359, ""}}, "1.5", nullptr},
      {"a comma, designators of its own",
       {{LOCALE_SDECIMAL, ","}, {LOCALE_S1159, "vorm."}, {LOCALE_S2359, "nachm."}}, "1,5", "2:30 nachm."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeLocale locale(c.answers);
    EXPECT_EQ(FloatText(1.5), c.onePointFive);
    EXPECT_DOUBLE_EQ(TextToFloat(c.onePointFive), 1.5);
    EXPECT_NEAR(TextToTime("14:30"), 14.5 / 24, 1e-9);
    if (c.pm) {
      EXPECT_NEAR(TextToTime(c.pm), 14.5 / 24, 1e-9);
    } else {
      EXPECT_THROW(TextToTime("2:30 PM"), EConvertError) << "a locale without designators has no PM";
    }
  }
}

}  // namespace
}  // namespace ts::test
