#pragma once
// The texts of the diagnostics: which grid rows are commands, the command text sent for a row and
// the log text written for it, and the log line of an exchange's answer. A command row has the
// items (by id) 0, the two-character code; 9, the tick; 1 and 2, the parameters where the command
// has them.

#include <string>

class CGridDefinition;

// The row ids the diagnostics know, with the language keys of their captions and parameter
// choices ("%d" or "%X" takes the choice's 0-based index; row 111's key names its item's text).
struct DiagnosticRowKeys {
  int id;
  const char* captionKey;
  const char* param1Key; // nullptr: none
  const char* param2Key;
};
extern const DiagnosticRowKeys kDiagnosticRows[19];
const DiagnosticRowKeys* FindDiagnosticRow(int rowId);

// Result and answer texts (language section "Diagnostic", or the built-in English ones).
struct DiagnosticTexts {
  std::string resultOk;
  std::string resultNg[7];
  std::string resultFormat;
  std::string answerOk, answerNg;
  std::string answerExist, answerNotExist;
  std::string answerDisable, answerEnable;
  std::string answerTone;
  static DiagnosticTexts BuiltIn();
};

enum DiagnosticRowKind {
  DIAG_ROW_SKIP = 0,    // no id, not ticked, or no two-character code: passed over silently
  DIAG_ROW_UNKNOWN = 1, // an id outside the table: code holds the code, nothing is sent
  DIAG_ROW_SEND = 2,    // command and log hold the texts
};

// The texts of the row at rowIndex (from 1) of def.
int FormDiagnosticCommand(CGridDefinition& def, int rowIndex, std::string& code,
                          std::string& command, std::string& log);

// The log line of the answer to the command of rowId; message10902 is the text for an answer to
// a row the table does not judge.
std::string JudgeDiagnosticAnswer(int rowId, const std::string& answer, const DiagnosticTexts& t,
                                  const std::string& message10902);
