// The publisher reads and writes the files named on its command line relative to the
// current directory, as a shell starts it; its tests run it in a fresh directory made the
// current one for the test, and put the old one back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "work_dir_fixture.h"

namespace lumeno::testing {

class PublisherWorkDir : public ::testing::Test {
 protected:
  PublisherWorkDir() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_.path());
  }
  ~PublisherWorkDir() override {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }

 private:
  std::filesystem::path previous_;
  WorkDir dir_;
};

}  // namespace lumeno::testing
