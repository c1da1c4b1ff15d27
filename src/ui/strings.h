#pragma once
// Lists of text lines: the abstract list controls publish, and a plain one.
#include <functional>
#include <string>
#include <vector>

#include "ui/component.h"

namespace ts::ui {

class TStrings : public TPersistent {
  TS_CLASS_INFO()
 public:
  virtual int Count() const = 0;
  virtual std::string Get(int i) const = 0;
  virtual void Put(int i, const std::string& s) = 0;
  virtual void Insert(int i, const std::string& s) = 0;
  virtual void Delete(int i) = 0;
  virtual void Clear() = 0;

  void Add(const std::string& s) { Insert(Count(), s); }
  std::string operator[](int i) const { return Get(i); }
  virtual std::vector<std::string> Lines() const;
  // Replaces every line.
  virtual void SetLines(const std::vector<std::string>& lines);
  // The lines, each ended by CR LF.
  std::string Text() const;
  // Lines split at CR LF, LF or CR; a last line break adds no empty line.
  void SetText(const std::string& text);
  void Assign(const TStrings& other) { SetLines(other.Lines()); }
  // The lines of a text file (split as SetText does); the file's errors
  // raise with the system's reason and leave the lines as they were.
  void LoadFromFile(const std::string& path);
  // Writes Text() to the file, replacing it.
  void SaveToFile(const std::string& path) const;
  // The first line equal to `s` ignoring case (ANSI), or -1.
  int IndexOf(const std::string& s) const;
};

// Lines held in memory; `OnChange` after every change.
class TStringList : public TStrings {
  TS_CLASS_INFO()
 public:
  int Count() const override { return static_cast<int>(lines_.size()); }
  std::string Get(int i) const override;
  void Put(int i, const std::string& s) override;
  void Insert(int i, const std::string& s) override;
  void Delete(int i) override;
  void Clear() override;
  void SetLines(const std::vector<std::string>& lines) override;

  std::function<void(TObject* sender)> OnChange;

 private:
  void Changed();
  void Check(int i, int end) const;
  std::vector<std::string> lines_;
};

// Lines kept by a control: each read asks the control, each change puts
// the whole list back into it.
class TControlStrings : public TStrings {
  TS_CLASS_INFO()
 public:
  using Reader = std::function<std::vector<std::string>()>;
  using Writer = std::function<void(const std::vector<std::string>&)>;
  TControlStrings(Reader read, Writer write) : read_(std::move(read)), write_(std::move(write)) {}
  int Count() const override { return static_cast<int>(read_().size()); }
  std::string Get(int i) const override;
  void Put(int i, const std::string& s) override;
  void Insert(int i, const std::string& s) override;
  void Delete(int i) override;
  void Clear() override { write_({}); }
  void SetLines(const std::vector<std::string>& lines) override { write_(lines); }
  std::vector<std::string> Lines() const override { return read_(); }

 private:
  Reader read_;
  Writer write_;
};

// A text's lines, split at every CR LF, LF or CR, a text that ends in a line
// break ending in an empty line; JoinLines gives the text back.
std::vector<std::string> SplitLines(const std::string& text);
std::string JoinLines(const std::vector<std::string>& lines);

}  // namespace ts::ui
