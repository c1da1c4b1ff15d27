#pragma once
// The user's locale as a test says it is: answers in place of GetLocaleInfoA
// for the tests' lifetime (platform::SetLocaleInfoSourceForTest). A type the
// test names answers its text (an empty one too); any other fails, as the
// call fails.
#include <windows.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "platform/locale.h"

namespace ts::test {

class FakeLocale {
 public:
  // type -> the text it answers.
  explicit FakeLocale(std::map<unsigned long, std::string> answers) {
    Answers() = std::move(answers);
    platform::SetLocaleInfoSourceForTest(&Answer);
  }
  ~FakeLocale() {
    platform::SetLocaleInfoSourceForTest(nullptr);
    Answers().clear();
  }
  FakeLocale(const FakeLocale&) = delete;
  FakeLocale& operator=(const FakeLocale&) = delete;

 private:
  static std::map<unsigned long, std::string>& Answers() {
    static std::map<unsigned long, std::string> answers;
    return answers;
  }
  static int Answer(unsigned long type, char* buf, int size) {
    const auto it = Answers().find(type);
    if (it == Answers().end() || static_cast<int>(it->second.size()) >= size) {
      ::SetLastError(ERROR_INVALID_FLAGS);
      return 0;
    }
    std::memcpy(buf, it->second.c_str(), it->second.size() + 1);
    return static_cast<int>(it->second.size()) + 1;
  }
};

}  // namespace ts::test
