#pragma once
// The text-file step every form with Import and Export shares: the file filters of the file
// dialog, writing an export beside its target and putting it in place only when complete,
// reading an import's lines, the fields of a line, and the reports the user sees (a file that
// cannot be created or opened, a field that cannot be quoted, the count of faulty lines).
//
// Files are bytes in the code page of the model/language folder (the texts of the images are
// already in it); written lines end CR LF, read lines end at LF with a CR before it dropped and
// are read whole whatever their length. The fields are separated by the first character of the
// user's list separator (ListSeparator) in both directions.

#include "shell/TextFields.h"

#include <string>
#include <string_view>
#include <vector>

class CPC470Doc;

// One entry of the file dialog's filter list: the text the user sees and the patterns.
struct TxtFileFilter {
  std::string text;     // "Text File (*.TXT)"
  std::string patterns; // "*.TXT"
};

// The text of the all-files entry of every file dialog.
inline constexpr const char* kAllFilesFilterText = "All Files (*.*)";

// The filter list of an Import or Export: the "TxtFileName" label (profile "Systemdata",
// translated in the language section "SystemdataCommon") with " (*.TXT)" when it is not empty,
// then always the all-files entry. The dialog matches the patterns in either case.
std::vector<TxtFileFilter> TxtFileFilters(const CPC470Doc& doc);

// An export being written: the lines go to a temporary file beside the target, which replaces
// the target with one rename when Finish succeeds. Until then, and whenever a step fails, an
// earlier file of that name stays as it was; the temporary file goes with the writer.
class CTxtFileWriter {
public:
  CTxtFileWriter() = default;
  CTxtFileWriter(const CTxtFileWriter&) = delete;
  CTxtFileWriter& operator=(const CTxtFileWriter&) = delete;
  ~CTxtFileWriter();

  // Creates the temporary file for target. 0, or the file-error cause (FileErrorCause).
  int Create(const std::string& target);
  // Writes line and CR LF. 0, or the cause of the failed write.
  int WriteLine(std::string_view line);
  // Closes the temporary file and puts it in place of the target. 0, or the cause.
  int Finish();
  // Drops the temporary file (nothing once Finish has succeeded).
  void Abandon();

  const std::string& Target() const { return m_target; }

private:
  std::string m_target;
  std::string m_temp;
  int m_fd = -1;
};

// Reads every line of path into lines (without line ends). 0, or the file-error cause of the
// open or of a failed read (lines then empty).
int ReadTxtFileLines(const std::string& path, std::vector<std::string>& lines);

// An export's whole step: writes lines (each with CR LF) through a CTxtFileWriter and puts the
// file in place; a failure is reported with the file's name (ReportTxtFileError) and leaves an
// earlier file of that name as it was. 0, or the file-error cause.
int ExportTxtLines(const std::string& path, const std::vector<std::string>& lines);
// An import's reading step: ReadTxtFileLines, a failure reported with the file's name. 0, or
// the file-error cause (lines then empty).
int ImportTxtLines(const std::string& path, std::vector<std::string>& lines);

// Shows a file error on path: its name with the file-error messages of the cause (20402 to
// 20416; the unspecified error where the cause has no text of its own), exclamation icon.
// Nothing for cause 0.
void ReportTxtFileError(int cause, const std::string& path);

// Appends one field of an export line: the separator first unless it is the line's first field,
// then the text, inside double quotes with its quotes doubled where EscapeCsvQuotes asks for it.
// 0, or 2 when the field could not be quoted (nothing appended).
int AppendCsvField(std::string& line, std::string text, bool first);

// The text of a field of an import line: its bytes cut to 255 and its doubled quotes made
// single. 0, or 2 when the quotes could not be made single.
int CsvFieldText(const CsvFieldSpan& span, std::string& text);

// The box of a field that could not be quoted or unquoted: message 20099 with the information
// icon, then a beep.
void ReportCsvQuoteFailure();
// The end of an import with count faulty lines or entries: a beep, then the count followed by
// message 20401 with the exclamation icon. Nothing for 0.
void ReportFaultyLines(int count);
// The end of an export with count entries a value of which could not be read (written empty):
// the count followed by message 20420 with the exclamation icon. Nothing for 0.
void ReportUnreadEntries(int count);
