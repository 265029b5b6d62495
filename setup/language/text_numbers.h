// The numbers of nlsetup's texts in its language file (nlsetup.lng.txt).
//
// The file is the one place where wording lives; the program knows only these
// numbers. A test checks that every number below has a text in the built file.
#pragma once

namespace tx {

enum LanguageTableNumber : int { kTableGeneral = 1, kTableStatus = 2, kTableDialog = 3 };

// Table 1: general texts.
enum GeneralText : int {
  kTxtLogTypes = 1,     // "^"-separated, in LogType order; read back by LOGTYPE
  kTxtLogLevels = 2,    // "^"-separated, level 1..5, and 6 (every line) of a new configuration
  kTxtMailerTypes = 3,  // "^"-separated, in MailerType order
  kTxtListKinds = 4,    // "^"-separated, in ListKind order
  kTxtNoYes = 5,        // "^"-separated: no, yes
  kTxtNodeFlagBits = 6, // "^"-separated: none, 1..16
  kTxtModemBits = 7,    // "^"-separated: none, 1..8
  kTxtInclExcl = 8,     // "^"-separated: include, exclude
  kTxtExecPhases = 9,   // "^"-separated: after the update phase, after the compile phase
  kTxtExecPhasesShort = 12,  // the same, short, for the list of executes
  kTxtMenuBarTitle = 10,
  kTxtMessageFooter = 11,
  kTxtNoConfigTitle = 20,
  kTxtNoConfigText = 21,
  kTxtAnswerImport = 22,
  kTxtAnswerContinue = 23,
  kTxtImportTitle = 30,
  kTxtImportMissing = 32,
  kTxtReaderTitle = 33,
  kTxtImportDone = 34,
  kTxtImportDoneTitle = 35,
  kTxtEditorNeedsTerminal = 41,
  kTxtSaveTitle = 50,
  kTxtSaveQuestion = 51,
  kTxtAnswerSave = 52,
  kTxtAnswerDiscard = 53,
  kTxtAnswerBack = 54,
  kTxtProgressTitle = 60,
  kTxtProgressStep1 = 61,
  kTxtProgressStep2 = 62,
  kTxtProgressStep3 = 63,
  kTxtExportTitle = 70,
  kTxtOverwriteTitle = 72,
  kTxtOverwriteQuestion = 73,
  kTxtAnswerYes = 74,
  kTxtAnswerNo = 75,
  kTxtExportFailed = 76,
  kTxtInfoTitle = 80,
  kTxtDefinitionTitle = 90,
  kTxtDefinitionNoName = 91,
  kTxtDefinitionNoList = 92,
  kTxtDefinitionListIsDiff = 93,
  kTxtConflictTitle = 94,
  kTxtConflictDifferent = 95,
  kTxtConflictAddress = 96,
  kTxtWaitGaveUp = 97,
  kTxtScreenFailed = 98,
  kTxtScreenTooSmall = 99,
  // The editor's messages.
  kTxtInputErrorTitle = 500,
  kTxtNotADirectory = 501,
  kTxtNotAFileName = 502,
  kTxtOwnListDirMissing = 503,
  kTxtOwnFileDirMissing = 504,
  kTxtDefinitionsChanged = 505,
  kTxtCopyTitle = 506,
  kTxtFlagFileTitle = 507,
  kTxtFlagFileFailed = 508,
  kTxtHelpTitle = 509,
  kTxtHelpDamaged = 510,
  kTxtArchiverNone = 511,
  kTxtArchiverChoiceTitle = 512,
  kTxtListsFound = 513,
  kTxtSearchTitle = 514,
  kTxtLayoutFaultTitle = 515,
  kTxtShellFailed = 516,
  kTxtFlagFileWritten = 517,
  kTxtShellTitle = 518,
  kTxtNotSaved = 519,
};

// Table 2: status-line texts.
enum StatusText : int {
  kStsDesktop = 1,
  kStsInputLine = 2,
  kStsAnswer = 3,
  kStsMessage = 4,
  kStsReading = 5,
  kStsSaving = 6,
  kStsHelp = 150,
};

// Table 3: texts of the input and list dialogs.
enum DialogText : int {
  kDlgImportPrompt = 1,
  kDlgExportPrompt = 2,
  kDlgFlagFilePrompt = 3,
  // The list windows' header lines have the numbers of their windows.
};

}  // namespace tx
