#include "ui/strings.h"

#include <stdexcept>
#include <string_view>

#include "base/ansi_case.h"
#include "base/ansi_text.h"
#include "ui/file_bytes.h"

namespace ts::ui {

const TClassInfo& TStrings::StaticClass() {
  static const TClassInfo info("TStrings", &TPersistent::StaticClass());
  return info;
}

const TClassInfo& TStringList::StaticClass() {
  static const TClassInfo info("TStringList", &TStrings::StaticClass());
  return info;
}

std::vector<std::string> TStrings::Lines() const {
  std::vector<std::string> out;
  const int n = Count();
  out.reserve(n);
  for (int i = 0; i < n; ++i) out.push_back(Get(i));
  return out;
}

void TStrings::SetLines(const std::vector<std::string>& lines) {
  Clear();
  for (const std::string& s : lines) Add(s);
}

std::string TStrings::Text() const {
  std::string out;
  for (const std::string& s : Lines()) out += s + "\r\n";
  return out;
}

void TStrings::SetText(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  SetLines(lines);
}

namespace {
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
}

// A text file is in the system's ANSI code page, or UTF-8 after its mark.
void TStrings::LoadFromFile(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  SetText(text.starts_with(kUtf8Mark) ? std::string(text.substr(kUtf8Mark.size())) : AnsiToUtf8(text));
}

// In the ANSI code page when it holds every character, else UTF-8 with its
// mark: nothing is lost.
void TStrings::SaveToFile(const std::string& path) const {
  const std::string text = Text();
  std::string bytes = Utf8ToAnsi(text);
  if (AnsiToUtf8(bytes) != text) bytes = std::string(kUtf8Mark) + text;
  WriteFileBytes(path, bytes.data(), bytes.size());
}

int TStrings::IndexOf(const std::string& s) const {
  const std::string key = UpperText(s, SystemUpper());
  for (int i = 0, n = Count(); i < n; ++i)
    if (UpperText(Get(i), SystemUpper()) == key) return i;
  return -1;
}

namespace {
void CheckIndex(int i, int end) {
  if (i < 0 || i > end) throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
}
}  // namespace

void TStringList::Check(int i, int end) const { CheckIndex(i, end); }

const TClassInfo& TControlStrings::StaticClass() {
  static const TClassInfo info("TControlStrings", &TStrings::StaticClass());
  return info;
}

std::string TControlStrings::Get(int i) const {
  std::vector<std::string> lines = read_();
  CheckIndex(i, static_cast<int>(lines.size()) - 1);
  return lines[static_cast<size_t>(i)];
}

void TControlStrings::Put(int i, const std::string& s) {
  std::vector<std::string> lines = read_();
  CheckIndex(i, static_cast<int>(lines.size()) - 1);
  lines[static_cast<size_t>(i)] = s;
  write_(lines);
}

void TControlStrings::Insert(int i, const std::string& s) {
  std::vector<std::string> lines = read_();
  CheckIndex(i, static_cast<int>(lines.size()));
  lines.insert(lines.begin() + i, s);
  write_(lines);
}

void TControlStrings::Delete(int i) {
  std::vector<std::string> lines = read_();
  CheckIndex(i, static_cast<int>(lines.size()) - 1);
  lines.erase(lines.begin() + i);
  write_(lines);
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find_first_of("\r\n", start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) text += "\r\n";
    text += lines[i];
  }
  return text;
}

std::string TStringList::Get(int i) const {
  Check(i, Count() - 1);
  return lines_[i];
}

void TStringList::Put(int i, const std::string& s) {
  Check(i, Count() - 1);
  lines_[i] = s;
  Changed();
}

void TStringList::Insert(int i, const std::string& s) {
  Check(i, Count());
  lines_.insert(lines_.begin() + i, s);
  Changed();
}

void TStringList::Delete(int i) {
  Check(i, Count() - 1);
  lines_.erase(lines_.begin() + i);
  Changed();
}

void TStringList::Clear() {
  if (lines_.empty()) return;
  lines_.clear();
  Changed();
}

void TStringList::SetLines(const std::vector<std::string>& lines) {
  lines_ = lines;
  Changed();
}

void TStringList::Changed() {
  if (OnChange) OnChange(this);
}

}  // namespace ts::ui
