// Time, environment, memory and the system's name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

struct DateTime {
  int Year = 0, Month = 0, Day = 0;
  int DayOfWeek = 0;  // 0 = Sunday
  int Hour = 0, Minute = 0, Second = 0, Hundredths = 0;
};

// Local date and time now.
DateTime Now();

// The packed date-time of the system: high 16 bits the date (bits 9-15 year
// minus 1980, 5-8 month, 0-4 day), low 16 bits the time (11-15 hour, 5-10
// minute, 0-4 seconds / 2).
uint32_t PackDateTime(const DateTime& t);
DateTime UnpackDateTime(uint32_t packed);  // DayOfWeek and Hundredths are 0
uint32_t NowPacked();
// Host time_t <-> packed local time.
uint32_t PackTimeT(int64_t seconds);
int64_t UnpackToTimeT(uint32_t packed);

void SleepMs(unsigned milliseconds);

// This process's number, for names that must differ from another run's.
int ProcessId();

// Bytes of memory that can still be had (from the host's available memory).
uint64_t FreeMemory();

// The raw value of an environment variable; empty when unset.
std::string GetEnv(std::string_view name);
bool HasEnv(std::string_view name);

// An environment value that names a path (COMSPEC, TEMP, TMP, RA, GOLDED), in
// DOS form: a host absolute path is turned into DOS form through the drive
// table; a value already in DOS form is returned as it is. Empty when unset or
// when no drive covers the path.
std::string GetEnvPath(std::string_view name);

// PATH in DOS form: the entries separated by ";", each turned into DOS form;
// entries no drive covers are left out.
std::string GetEnvPathList();

// The system's name and version for the separator line: the kernel's major
// and minor release, Text "Linux 6.1".
struct SystemVersion {
  int Major = 0, Minor = 0;
  std::string Text;
};
SystemVersion GetSystemVersion();

// The path the program was started as (argv[0], resolved along PATH and
// against the current directory), in DOS form, without resolving symbolic
// links. Empty when no drive covers it.
std::string ProgramPath(const char* argv0);

}  // namespace plat
