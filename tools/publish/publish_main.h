// lumeno-publish as a function, so that tests can run it in process.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace lumeno::publish {

// `args` without the program name. Returns the exit status: 0 done, 1 failed, 2 bad usage.
int PublishMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace lumeno::publish
