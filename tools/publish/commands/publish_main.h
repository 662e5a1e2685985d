// lumeno-publish as a function, so that tests can run it in process.
#pragma once

#include <filesystem>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace lumeno::publish {

// `args` without the program name; "-" reads `in`. Relative file names are taken from
// `base` as if the publisher were started there; empty is the current directory. Returns the
// exit status: 0 done, 1 failed, 2 bad usage.
int PublishMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err, const std::filesystem::path& base = {});
// The same on the process's standard input.
int PublishMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const std::filesystem::path& base = {});

}  // namespace lumeno::publish
