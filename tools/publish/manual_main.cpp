// lumeno-publish-manual TEMPLATE OUTPUT: the manual page from its template.
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "publish/commands/usage_text.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: lumeno-publish-manual TEMPLATE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string manualTemplate((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  // A file that could not be opened leaves the stream failed without the end-of-file flag, and the
  // run stops here before any output is created.
  if (!in && !in.eof()) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  try {
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << lumeno::publish::ManPage(manualTemplate);
    // Closing writes out what is still buffered, so that a late write error shows in the test that
    // follows.
    out.close();
    if (!out) throw std::runtime_error(std::string(argv[2]) + ": cannot be written");
  } catch (const std::exception& e) {
    std::cerr << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
