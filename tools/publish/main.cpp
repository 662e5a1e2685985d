/*
 * Hands the command-line arguments, without the program's name, to `PublishMain` with both output
 * streams.
 */
#include <iostream>
#include <string>
#include <vector>

#include "publish/commands/publish_main.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return lumeno::publish::PublishMain(args, std::cout, std::cerr);
}
