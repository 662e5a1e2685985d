// lumeno-publish as a function, so that tests can run it in process.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace lumeno::publish {

// `args` without the program name; "-" reads `in`. Returns the exit status: 0 done,
// 1 failed, 2 bad usage.
int PublishMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err);
// The same on the process's standard input.
int PublishMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace lumeno::publish
