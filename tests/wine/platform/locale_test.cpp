// The user's locale texts, with the locale's answers given through the test
// source: a failed call takes the fallback; an empty answer stays, except
// for the separators a number cannot do without.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/locale.h"
#include "wine/support/fake_locale.h"

namespace ts::test {
namespace {

TEST(LocaleText, FallbackOnlyWhenTheCallFailsSeparatorsNeverEmpty) {
  const struct {
    const char* what;
    std::map<unsigned long, std::string> answers;
    const char* am;       // LocaleText(LOCALE_S1159, "AM")
    const char* decimal;  // SystemDecimalText()
    char decimalChar;
    char thousand;
  } cases[] = {
      {"every call fails", {}, "AM", ".", '.', ','},
      {"empty answers", {{LOCALE_S1159, ""}, {LOCALE_SDECIMAL, ""}, {LOCALE_STHOUSAND, ""}}, "", ".", '.', ','},
      {"a German locale",
       {{LOCALE_S1159, ""}, {LOCALE_SDECIMAL, ","}, {LOCALE_STHOUSAND, "."}}, "", ",", ',', '.'},
      {"longer texts", {{LOCALE_S1159, "vorm."}, {LOCALE_SDECIMAL, ",,"}, {LOCALE_STHOUSAND, "'"}}, "vorm.", ",,", ',',
       '\''},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeLocale locale(c.answers);
    EXPECT_EQ(platform::LocaleText(LOCALE_S1159, "AM"), c.am);
    EXPECT_EQ(platform::SystemDecimalText(), c.decimal);
    EXPECT_EQ(platform::SystemDecimalSeparator(), c.decimalChar);
    EXPECT_EQ(platform::SystemThousandSeparator(), c.thousand);
  }
}

TEST(LocaleText, TheSystemsAnswersWithoutTheTestSource) {
  char sep[8] = {};
  ASSERT_GT(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, sep, sizeof sep), 1);
  EXPECT_EQ(platform::SystemDecimalText(), sep);
  EXPECT_EQ(platform::LocaleText(LOCALE_SDECIMAL, "?"), sep);
}

}  // namespace
}  // namespace ts::test
