// A scratch drive C: with nlsetup linked into its root beside nlsetup.lng.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/scratch.h"

namespace txtest {

class NlsetupTree : public ::testing::Test {
 protected:
  void SetUp() override;

  // Runs C:\NLSETUP with the arguments, COMSPEC=/bin/sh, no TARNIX_HOME and
  // no terminal; `env` adds to that ("NAME=" alone removes NAME).
  RunResult Nlsetup(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) const;
  std::vector<uint8_t> Bin() const;
  static std::vector<std::string> Lines(const std::string& text);

  ScratchDir dir;
};

// Little-endian fields of an image at literal offsets.
uint16_t U16(const std::vector<uint8_t>& image, size_t offset);
int32_t I32(const std::vector<uint8_t>& image, size_t offset);
// The zero-terminated text of a char[n] field.
std::string Chars(const std::vector<uint8_t>& image, size_t offset, size_t width);
// The text of a String[n] field (length byte first).
std::string Pascal(const std::vector<uint8_t>& image, size_t offset);

}  // namespace txtest
