/*
 * Pins the message text of the numbered faults and what a Fault object exposes.
 */
#include "core/fault_message.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "core/fault.h"

namespace lumeno {
namespace {

TEST(FaultMessage, EveryCodeOfTheViewer) {
  const std::pair<int, std::string_view> table[] = {
      {5, "Illegal function call"}, {6, "Overflow"},
      {7, "Out of memory"},         {14, "Out of string space"},
      {57, "Device I/O error"},     {61, "Disk full"},
      {63, "Bad record number"},    {64, "Bad file name"},
      {67, "Too many files"},       {68, "Device unavailable"},
      {70, "Permission denied"},    {71, "Disk not ready"},
      {72, "Disk-media error"},     {75, "Path/File access error"},
      {76, "Path not found"},       {381, "Invalid property array index"},
  };
  for (const auto& [code, message] : table) EXPECT_EQ(FaultMessage(code), message) << code;
}

// Code 0 stands for no fault and gives an empty text, while a number without an entry, -1
// included, gets the same catch-all message.
TEST(FaultMessage, NoneAndUnknown) {
  EXPECT_EQ(FaultMessage(0), "");
  for (const int code : {1, 4, 58, 100, 32767, -1}) {
    EXPECT_EQ(FaultMessage(code), "Unprintable error") << code;
  }
}

TEST(FaultMessage, FaultCarriesCodeAndMessage) {
  // Built from the code alone, so what() has to supply the table's text for 63 and no device is
  // attached.
  const Fault fault(fault_code::kBadRecordNumber);
  EXPECT_EQ(fault.code(), 63);
  EXPECT_STREQ(fault.what(), "Bad record number");
  EXPECT_FALSE(fault.device().has_value());
}

}  // namespace
}  // namespace lumeno
