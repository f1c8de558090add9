/*
 * Builds the command text of a diagnostics row and turns the exchange's answer into a log line.
 * FormDiagnosticCommand reads the row's items from the grid definition and uses kForms to decide
 * how parameters follow the two-character code. JudgeDiagnosticAnswer later takes the same row id,
 * since the meaning of an answer's characters depends on the command. Its wording comes from a
 * DiagnosticTexts, for which BuiltIn gives the English defaults.
 */
#include "maintenance/diagnostics/DiagnosticText.h"

#include "maintenance/GridDefinition.h"

#include <cstdio>
#include <cstdlib>

namespace {

// How the parameters follow the code: none, one decimal, two hex bytes, a decimal and a hex
// number, the item's own text, or two decimals.
enum Form { CODE, V1, HEX2, DEC_HEX, TEXT1, V2 };

struct RowForm {
  int id;
  Form form;
};

// Holds the same ids as kDiagnosticRows, and the two must stay in step: a ticked row whose id is
// absent here is reported as DIAG_ROW_UNKNOWN and not sent.
const RowForm kForms[19] = {
    {101, V1}, {102, CODE}, {103, HEX2}, {106, CODE}, {108, DEC_HEX}, {111, TEXT1}, {112, CODE},
    {113, V1}, {205, CODE}, {207, V2},   {208, CODE}, {209, CODE},    {210, CODE},  {211, CODE},
    {212, V2}, {213, V2},   {214, V1},   {215, V2},   {304, CODE},
};

// Two values are passed even to a format that uses one; printf ignores surplus arguments.
std::string Format(const char* format, int a, int b) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

} // namespace

const DiagnosticRowKeys kDiagnosticRows[19] = {
    {101, "DiagM1", "Para1M1-%d", nullptr},      {102, "DiagM2", nullptr, nullptr},
    {103, "DiagM3", nullptr, nullptr},           {106, "DiagM6", nullptr, nullptr},
    {108, "DiagM8", "Para1M8-%d", "Para2M8-%X"}, {111, "DiagMB", "Para1MB", nullptr},
    {112, "DiagMC", nullptr, nullptr},           {113, "DiagMD", "Para1MD-%d", nullptr},
    {205, "DiagI5", nullptr, nullptr},           {207, "DiagI7", "Para1I7-%d", "Para2I7-%d"},
    {208, "DiagI8", nullptr, nullptr},           {209, "DiagI9", nullptr, nullptr},
    {210, "DiagIA", nullptr, nullptr},           {211, "DiagIB", nullptr, nullptr},
    {212, "DiagIC", "Para1IC-%d", "Para2IC-%d"}, {213, "DiagID", "Para1ID-%d", "Para1ID-%d"},
    {214, "DiagIE", "Para1IE-%d", nullptr},      {215, "DiagIF", "Para1IF-%d", "Para2IF-%d"},
    {304, "DiagF4", nullptr, nullptr},
};

const DiagnosticRowKeys* FindDiagnosticRow(int rowId) {
  for (const DiagnosticRowKeys& row : kDiagnosticRows)
    if (row.id == rowId)
      return &row;
  return nullptr;
}

DiagnosticTexts DiagnosticTexts::BuiltIn() {
  DiagnosticTexts t;
  t.resultOk = "This Command Succeed";
  // The position is the number in an "ER" answer, so the order matters; "-" holds the places of 2
  // to 5.
  const char* ng[7] = {"Command Error", "Parameter Error", "-", "-", "-", "-", "I/O Error"};
  for (int i = 0; i < 7; ++i)
    t.resultNg[i] = ng[i];
  t.resultFormat = "Recive Format Error!";
  t.answerOk = "OK";
  t.answerNg = "NG";
  t.answerExist = "Exist";
  t.answerNotExist = "Not Exist";
  t.answerDisable = "Disable";
  t.answerEnable = "Enable";
  t.answerTone = "Tone";
  return t;
}

int FormDiagnosticCommand(CGridDefinition& def, int rowIndex, std::string& code,
                          std::string& command, std::string& log) {
  const CGridRow* row = def.GetRowAt(rowIndex);
  if (row == nullptr || row->id == -1)
    return DIAG_ROW_SKIP;
  const int id = row->id;
  int ticked = 0;
  // A row whose tick cannot be read is treated like one that is not ticked.
  if (!def.StoreItemBits(id, 9, ticked, -1, 0) || ticked == 0)
    return DIAG_ROW_SKIP;
  if (!def.GetItemText(id, 0, code) || code.size() != 2)
    return DIAG_ROW_SKIP;
  // Set before the form is looked up, so an unknown row still gives its caller the bare code.
  command = code;
  log = code;
  const RowForm* form = nullptr;
  for (const RowForm& f : kForms)
    if (f.id == id)
      form = &f;
  if (form == nullptr)
    return DIAG_ROW_UNKNOWN;
  // The results of the four reads below are not checked, because some commands have no parameters.
  // The values therefore start at 0 and the texts empty.
  int v1 = 0;
  int v2 = 0;
  std::string t1;
  std::string t2;
  def.StoreItemBits(id, 1, v1, -1, 0);
  def.StoreItemBits(id, 2, v2, -1, 0);
  def.GetItemText(id, 1, t1);
  def.GetItemText(id, 2, t2);
  // The command carries the numeric values, while the log shows the item texts the user sees in
  // the grid.
  switch (form->form) {
  case CODE:
    break;
  case V1:
    command += Format(" %d", v1, 0);
    log += " " + t1;
    break;
  case HEX2:
    // The values 10 and 255 give " 0A,FF" here, and " 10,FF" in the DEC_HEX form.
    command += Format(" %02X,%02X", v1, v2);
    log += " " + t1 + ", " + t2;
    break;
  case DEC_HEX:
    command += Format(" %d,%X", v1, v2);
    log += " " + t1 + ", " + t2;
    break;
  // The parameter is sent as its text, so command and log are the same.
  case TEXT1:
    command += " " + t1;
    log = command;
    break;
  case V2:
    command += Format(" %d,%d", v1, v2);
    log += " " + t1 + ", " + t2;
    break;
  }
  return DIAG_ROW_SEND;
}

std::string JudgeDiagnosticAnswer(int rowId, const std::string& a, const DiagnosticTexts& t,
                                  const std::string& message10902) {
  if (a.compare(0, 2, "OK") == 0) {
    // The result character stands behind "OK ", at index 3, and a second one at index 5. The 0 for
    // a short answer is not shown, as the cases below check the length first.
    const char c3 = a.size() > 3 ? a[3] : 0;
    const char c5 = a.size() > 5 ? a[5] : 0;
    const bool four = a.size() >= 4;
    std::string detail;
    switch (rowId) {
    case 101:
    case 102:
    case 211:
    case 212:
    case 213:
    case 214:
      if (four)
        detail = c3 == '0' ? t.answerOk : c3 == '1' ? t.answerNg : "??";
      break;
    case 205:
    case 208:
    case 209:
    case 210:
      if (four)
        detail = c3 == '0' ? t.answerExist : c3 == '1' ? t.answerNotExist : "???";
      break;
    case 106:
      if (four)
        detail = std::string(1, c3);
      break;
    case 112:
    case 304:
      if (four)
        detail = a.substr(3);
      break;
    case 215:
      // With the built-in texts "OK 2,1" gives "Tone2, Enable"; the character at index 4 is not
      // looked at.
      if (a.size() >= 6)
        detail = t.answerTone + c3 + ", " +
                 (c5 == '0'   ? t.answerDisable
                  : c5 == '1' ? t.answerEnable
                              : "??");
      break;
    // These commands return no detail, so the line just reports success.
    case 103:
    case 108:
    case 111:
    case 113:
    case 207:
      break;
    default:
      detail = four ? a + ":[" + message10902 + "]" : "[" + message10902 + "]";
      break;
    }
    return "OK " + detail + " :" + t.resultOk;
  }
  if (a.compare(0, 2, "ER") == 0) {
    // "ER 1" gives 1, "Parameter Error" in the built-in texts. With no number behind "ER" atoi
    // returns 0, which selects the first text.
    const int n = std::atoi(a.size() > 3 ? a.substr(3, 4).c_str() : "");
    // The bounds are those of resultNg; an answer with another number is logged as received.
    if (n >= 0 && n <= 6)
      return a + ":" + t.resultNg[n];
    return a;
  }
  // Reached by an answer that starts with neither mark, an empty one included.
  return t.resultFormat + " [" + a + "]";
}
