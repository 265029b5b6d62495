/*
 * Keeps a countdown and an error per operation in a shared table: Take counts down once per call
 * and returns the error when it reaches zero, then 0 again.
 */
#include "platform/fault_injection.h"

#include <array>
#include <cstddef>

namespace plat::faults {
namespace {

struct Fault {
  int Countdown = 0;
  int Error = 0;
};

std::array<Fault, 3> faults;

}  // namespace

void FailNth(Operation operation, int n, int error) { faults[static_cast<std::size_t>(operation)] = Fault{n, error}; }

void Clear() { faults = {}; }

int Take(Operation operation) {
  Fault& fault = faults[static_cast<std::size_t>(operation)];
  if (fault.Countdown <= 0) return 0;
  if (--fault.Countdown > 0) return 0;
  return fault.Error;
}

}  // namespace plat::faults
