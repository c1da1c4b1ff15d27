// tspe [-t] file...: prints the PE tree of each file, indented, and under
// each node the tables of its page (-t: the tree alone).
#include <cstring>
#include <iostream>

#include "page_text.h"
#include "platform/mapped_file.h"
#include "platform/system_code_page.h"

int main(int argc, char** argv) {
  ts::platform::InstallSystemCodePage();
  bool withPages = true;
  int first = 1;
  if (argc > 1 && std::strcmp(argv[1], "-t") == 0) {
    withPages = false;
    first = 2;
  }
  if (first >= argc) {
    std::cerr << "usage: tspe [-t] file...\n";
    return 2;
  }
  int status = 0;
  for (int i = first; i < argc; ++i) {
    ts::platform::MappedFile view = ts::platform::MappedFile::OpenReadOnly(argv[i]);
    if (!view) {
      std::cerr << ts::tspe::TerminalText(argv[i]) << ": cannot open the file\n";
      status = 1;
      continue;
    }
    ts::pe::Tree tree = ts::pe::BuildTree(view.Bytes(), argv[i]);
    view.reset();
    ts::tspe::WriteTree(std::cout, tree, withPages);
    if (!tree.error.empty()) {
      std::cout << ts::tspe::TerminalText(tree.error) << '\n';
      status = 1;
    }
  }
  return status;
}
