// The publisher run in process on a test directory of its own, as if started there, with a
// viewer to build on.
#pragma once

#include <filesystem>
#include <istream>
#include <sstream>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "publish/commands/publish_main.h"

namespace lumeno::testing {

class PublisherRun : public InWorkDir {
 protected:
  struct Result {
    int status;
    std::string out;
    std::string err;
  };

  void SetUp() override { std::filesystem::copy_file(LUMENO_VIEWER_PATH, In("viewer")); }

  Result Publish(const std::vector<std::string>& args, std::istream& in) const {
    std::ostringstream out;
    std::ostringstream err;
    const int status = publish::PublishMain(args, in, out, err, dir_.path());
    return {status, out.str(), err.str()};
  }
  Result Publish(const std::vector<std::string>& args) const {
    std::istringstream none;
    return Publish(args, none);
  }
};

}  // namespace lumeno::testing
