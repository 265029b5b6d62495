// The texts of the text reader's messages, by code: the reader's own codes 1-4
// and 51, and the detail codes the keyword handlers set.
#pragma once

#include <string>

namespace tx {

enum ReaderCode : int {
  kMsgInvalidSyntax = 1,
  kMsgTypeMismatch = 2,
  kMsgCircularInclude = 3,
  kMsgInvalid = 4,
  kMsgCannotAccessFile = 51,
  kMsgTooManyIncludes = 52,
};

// Detail codes named where more than one handler uses them.
enum DetailCode : int {
  kDetailNone = 0,
  kDetailBaudrate = 7,
  kDetailCountry = 8,
  kDetailCharacter = 9,
  kDetailCountryUndefined = 10,
  kDetailTargets = 12,
  kDetailNodelistName = 13,
  kDetailCannotInclude = 14,
  kDetailBit16 = 15,
  kDetailBit8 = 16,
  kDetailReserved = 17,
  kDetailValue = 18,
  kDetailNodelistDifferent = 19,
  kDetailModemDifferent = 20,
  kDetailFlagBaud = 23,
  kDetailBaudDifferent = 24,
  kDetailNodeflagDifferent = 25,
  kDetailIncludeDifferent = 26,
  kDetailExcludeDifferent = 27,
  kDetailPasswordDifferent = 28,
  kDetailPhoneDifferent = 29,
  kDetailZone = 30,
  kDetailDialString = 31,
  kDetailAddress = 33,
  kDetailCost = 34,
  kDetailArchiverId = 36,
  kDetailArchiverExtension = 37,
  kDetailArchiverFlags = 38,
  kDetailArchiverName = 39,
  kDetailScreenLevel = 40,
  kDetailLogLevel = 41,
  kDetailLogType = 42,
  kDetailLineTooLong = 47,
  kDetailDuplicateExec = 48,
  kDetailDuplicateEntry = 49,
  kDetailDescriptionTooLong = 50,
  kDetailUseName = 100,
  kDetailExternalName = 101,
  kDetailInternalName = 102,
  kDetailLinkDifferent = 103,
  kDetailUpdate = 110,
  kDetailDuplicateUpdate = 111,
  kDetailEmptyNodename = 112,
};

std::string ReaderMessage(int code);

}  // namespace tx
