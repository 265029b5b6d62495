// A small writer of the TARNIX.BIN layout for the tests, written from the
// layout alone and independent of the configuration library, so that a test
// checks the loader against the file format rather than against itself.
#pragma once

#include <cstdint>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace txtest {

struct TestDefinition {
  std::string DefName, ListName, OwnLstPath, OwnBbsPath;
  uint16_t Options = 0x81, ListKind = 0, UpdateFlags = 7, Zone = 0;
};

struct TestExec {
  std::string Command;
  std::string Ordinal = "1";
  uint16_t Phase = 0, Swap = 0;
};

struct TestBin {
  std::string Magic = "Tarnix";
  uint8_t Version = 1;
  uint8_t Platform = 1;
  // Paths by keyword: LSTPATH INBOUND TMPPATH V7PATH SEMPATH TERPATH BBSPATH
  // INBOUND2 OLDPATH POPPATH LOGFILE.
  std::map<std::string, std::string> Paths;
  uint16_t LogType = 0;
  uint16_t LogLevel = 5;  // stored value (level minus one)
  // Switches by keyword (QUITNOFIND ... MAXBAUD, and MAILERTYPE).
  std::map<std::string, uint16_t> Switches;
  uint16_t Country = 1;
  std::vector<TestDefinition> Definitions;
  std::vector<TestExec> Execs;
  // Raw compiled tables; empty: the empty table of each kind.
  std::vector<uint8_t> ModemTable, NodeTable, DialTable;
  std::array<uint16_t, 256> Xlat{};
  bool XlatAlphabet = true;
};

std::string BuildBinImage(const TestBin& bin);

// Writes the image as <dir>/TARNIX.BIN (host path).
void WriteBin(const std::string& hostDir, const TestBin& bin);

}  // namespace txtest
