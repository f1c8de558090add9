// The field mapper: key dispatch of both directions, result map and field-error report.
// messages: 20001 20099 21001 21002

#include "fieldmap/FieldMapper.h"

#include "shell/MessageText.h"
#include "shell/UiBridge.h"
#include "fieldmap/KeyDispatch.h"

#include <climits>
#include <cstring>

// Until this has run both images are null, and a key that resolves still ends in code 99 instead
// of reaching a converter.
void CFieldMapper::Init(CSysData* committed, CSysData* working) {
  m_pSysData = committed;
  m_pWorkData = working;
}

void CFieldMapper::SetConverters(const CConverterRegistry* r) {
  m_converters = r ? r : &BuiltConverters();
}

const CSysData* CFieldMapper::ImageArgument(ImageArg i) const {
  switch (i) {
  case ImageArg::Committed:
    return m_pSysData;
  case ImageArg::Working:
    return m_pWorkData;
  case ImageArg::None:
    break;
  }
  return nullptr;
}

const KeyTest* CFieldMapper::Resolve(std::string_view key, int row, KeySide side, ConvArgs& args,
                                     int& code) const {
  const KeyMatch m = FindKeyTest(key, side);
  // The code must be tested before m.test is used: the lines below dereference the entry without a
  // null check of their own.
  code = ResolveKeyArgs(m, key, row, side, args);
  if (code != 0)
    return nullptr;
  args.image = ImageArgument(m.test->image);
  // ImageArgument also returns null for ImageArg::None, so only an entry that asks for an image
  // fails here.
  if (m.test->image != ImageArg::None && !args.image) {
    code = 99;
    return nullptr;
  }
  return m.test;
}

int CFieldMapper::GetCode(std::string_view key, int row, char* text) {
  ConvArgs args;
  int code = 0;
  const KeyTest* t = Resolve(key, row, KS_GET, args, code);
  if (!t)
    return code;
  const GetConverter get = m_converters->Find(t->conv).get;
  const CSysData* image = t->readCommitted ? m_pSysData : m_pWorkData;
  return get && image ? get(*this, *image, args, text) : 99;
}

int CFieldMapper::SetCode(std::string_view key, int row, const char* text) {
  ConvArgs args;
  int code = 0;
  const KeyTest* t = Resolve(key, row, KS_SET, args, code);
  if (!t)
    return code;
  const SetConverter set = m_converters->Find(t->conv).set;
  // The setter gets no image argument and writes through the mapper, so the working image is
  // checked here before the call.
  return set && m_pWorkData ? set(*this, args, text) : 99;
}

int CFieldMapper::GetText(std::string_view key, int row, std::string& text) {
  char buf[kCellTextSize];
  // Zeroed so that a converter failing before it writes leaves an empty text; the last byte is set
  // again after the call to bound the string.
  std::memset(buf, 0, sizeof buf);
  const int code = GetCode(key, row, buf);
  buf[kCellTextSize - 1] = '\0';
  text.assign(buf);
  return MapFieldResult(code);
}

int CFieldMapper::SetText(std::string_view key, int row, const std::string& text) {
  return MapFieldResult(SetCode(key, row, text.c_str()));
}

int CFieldMapper::ParseClipColpKey(int row, std::string_view rest, int& physIndex, int& slot) {
  int tableRow = 0;
  long long record = 0;
  // The range is checked while the record is still a long long, so the cast to int cannot change
  // it; on failure both outputs stay untouched.
  if (ParseClipColpKeyRest(row, rest, tableRow, record) != 0 || record < 0 || record > INT_MAX)
    return 99;
  physIndex = tableRow;
  slot = static_cast<int>(record);
  return 0;
}

// For example 5 gives 21002, while 1 gives 20001 and 99 gives 20099.
int MapFieldResult(int code) {
  if (code == 0)
    return 0;
  if (code == 2)
    return 21001;
  if (code >= 3 && code <= 6)
    return 21002;
  return 20000 + code;
}

// The code does not pass through MapFieldResult, so 2 shows message 20002 here, not 21001.
void ShowDataError(int code) {
  const std::string text = GetMessageText(20000 + code);
  UiBridge().Beep();
  UiBridge().MessageBox(text, MsgIcon::Exclamation, MB_OK_ONLY);
}
