// Faults on demand, for tests of every error path of a file replacement: the
// n-th write, sync or rename from now on fails with the given error (a full
// disk is error 101). Only the platform's own calls look at it.
#pragma once

namespace plat::faults {

enum class Operation { Write, Sync, Rename };

// The n-th call of the operation (counting from 1, from this call on) fails
// with `error`; n = 0 takes the fault back.
void FailNth(Operation operation, int n, int error);
void Clear();

// The platform's side: 0, or the error with which this call is to fail.
int Take(Operation operation);

}  // namespace plat::faults
