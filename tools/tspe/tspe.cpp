// tspe [-t] file...: prints the PE tree of each file, indented, and under
// each node the tables of its page (-t: the tree alone).
#include <iostream>
#include <string>
#include <vector>

#include "page_text.h"
#include "platform/command_line.h"
#include "platform/mapped_file.h"
#include "platform/system_code_page.h"

int main(int argc, char** argv) {
  ts::platform::InstallSystemCodePage();
  // The file names as the system gives them (on Windows the wide command line).
  const std::vector<std::string> args = ts::platform::CommandLineArguments(argc, argv);
  bool withPages = true;
  size_t first = 1;
  if (args.size() > 1 && args[1] == "-t") {
    withPages = false;
    first = 2;
  }
  if (first >= args.size()) {
    std::cerr << "usage: tspe [-t] file...\n";
    return 2;
  }
  int status = 0;
  for (size_t i = first; i < args.size(); ++i) {
    ts::platform::MappedFile view = ts::platform::MappedFile::OpenReadOnly(args[i]);
    if (!view) {
      std::cerr << ts::tspe::TerminalText(args[i]) << ": cannot open the file\n";
      status = 1;
      continue;
    }
    ts::pe::Tree tree = ts::pe::BuildTree(view.Bytes(), args[i]);
    view.reset();
    ts::tspe::WriteTree(std::cout, tree, withPages);
    if (!tree.error.empty()) {
      std::cout << ts::tspe::TerminalText(tree.error) << '\n';
      status = 1;
    }
  }
  return status;
}
