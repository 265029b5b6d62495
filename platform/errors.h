// Error numbers of the host layer.
//
// Every call of the platform layer answers with one of the system's own error
// numbers (0 = success), never with errno, so that every message reads the way
// the rest of the system words it.
#pragma once

namespace plat {

enum ErrorNumber : int {
  kOk = 0,
  kErrFunction = 1,        // invalid function
  kErrFileNotFound = 2,
  kErrPathNotFound = 3,
  kErrTooManyOpen = 4,
  kErrAccessDenied = 5,
  kErrBadHandle = 6,
  kErrNoMemory = 8,
  kErrInvalidDrive = 15,
  kErrNotSameDevice = 17,
  kErrNoMoreFiles = 18,
  kErrWriteProtected = 19,  // read-only file system
  kErrSharing = 32,         // lock conflict
  kErrFileExists = 80,
  kErrRead = 100,           // failed read
  kErrWrite = 101,          // failed write, disk full included
};

// Maps a host errno value to the system's number; `fallback` is used for
// values the table does not know (kErrRead for reads, kErrWrite for writes).
int FromErrno(int err, int fallback);

}  // namespace plat
