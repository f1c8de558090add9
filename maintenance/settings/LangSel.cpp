// sections: "LangSel"
// messages: 10009
#include "maintenance/settings/LangSel.h"

#include "link/CommLink.h"
#include "link/ConnectState.h"
#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "link/PbxPacket.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"

#include <algorithm>

namespace {

struct Model {
  uint8_t code;
  const char* name;
};
const Model kModels[] = {
    {1, "QM-ZB470SP"}, {2, "QM-ZB470NL"}, {3, "QM-ZB470E"},   {4, "QM-ZB470CE"},
    {5, "QM-ZB470AL"}, {6, "QM-ZB470NZ"}, {15, "QM-ZB470NE"},
};

struct Country {
  uint8_t code;
  const char* shortForm;
  const char* name;
};
const Country kCountries[] = {
    {0x00, "(JT)", "(Italy)"},         {0x01, "(SL)", "(Switzerland)"},
    {0x02, "(SW)", "(Sweden)"},        {0x03, "(FL)", "(Finland)"},
    {0x04, "(NW)", "(Norway)"},        {0x05, "(PR)", "(Portugal)"},
    {0x06, "(DM)", "(Denmark)"},       {0x07, "(BL)", "(Belgium)"},
    {0x0F, "(G)", "(Germany)"},        {0x10, "(SP)", "(Spain)"},
    {0x11, "(FR)", "(France)"},        {0x20, "(NL)", "(Netherlands)"},
    {0x30, "(E)", "(United Kingdom)"}, {0x40, "(A3)", "(Area 3)"},
    {0x41, "(A1)", "(Area 1)"},        {0x42, "(A2)", "(Area 2)"},
    {0x50, "(AL)", "(Australia)"},     {0x60, "(NZ)", "(New Zealand)"},
};
constexpr const char* kUnknownCountry = "(xx)";

// A language code has a meaning only together with its country: 0 is German for (G), Spanish for
// (SP), Dutch for (NL) and Hungarian for (A2), and 4 is Swedish for (SW) but Polish for (A1).
// Never look up a language by its code alone. English is 1 in each list and comes first.
constexpr LangSelLanguage kEnglish{"English", 1};
const LangSelLanguage kJT[] = {kEnglish, {"Italian", 9}};
const LangSelLanguage kSL[] = {kEnglish, {"German", 0}, {"French", 2}};
const LangSelLanguage kSW[] = {kEnglish, {"Swedish", 4}};
const LangSelLanguage kFL[] = {kEnglish, {"Finnish", 5}};
const LangSelLanguage kNW[] = {kEnglish, {"Norwegian", 3}};
const LangSelLanguage kPR[] = {kEnglish, {"Portuguese", 7}};
const LangSelLanguage kDM[] = {kEnglish, {"Danish", 8}};
const LangSelLanguage kBL[] = {kEnglish, {"Dutch", 6}, {"French", 2}};
const LangSelLanguage kG[] = {kEnglish, {"German", 0}};
const LangSelLanguage kSP[] = {kEnglish, {"Spanish", 0}};
const LangSelLanguage kFR[] = {kEnglish, {"French", 2}};
const LangSelLanguage kNL[] = {kEnglish, {"Dutch", 0}};
const LangSelLanguage kOnlyEnglish[] = {kEnglish};
const LangSelLanguage kA1[] = {kEnglish, {"Polish", 4}};
const LangSelLanguage kA2[] = {kEnglish, {"Hungarian", 0}, {"Czech", 2}, {"Slovak", 3}};

// The first column is the search key and must be spelled as a name from kModels followed by a
// short form from kCountries. The second is the country code that gets written, so it has to agree
// with that short form.
const LangSelRow kRows[] = {
    {"QM-ZB470NE(JT)", 0x00, kJT},
    {"QM-ZB470NE(SL)", 0x01, kSL},
    {"QM-ZB470NE(SW)", 0x02, kSW},
    {"QM-ZB470NE(FL)", 0x03, kFL},
    {"QM-ZB470NE(NW)", 0x04, kNW},
    {"QM-ZB470NE(PR)", 0x05, kPR},
    {"QM-ZB470NE(DM)", 0x06, kDM},
    {"QM-ZB470NE(BL)", 0x07, kBL},
    {"QM-ZB470NE(G)", 0x0F, kG},
    {"QM-ZB470SP(SP)", 0x10, kSP},
    {"QM-ZB470SP(FR)", 0x11, kFR},
    {"QM-ZB470NL(NL)", 0x20, kNL},
    {"QM-ZB470E(E)", 0x30, kOnlyEnglish},
    {"QM-ZB470CE(A3)", 0x40, kOnlyEnglish},
    {"QM-ZB470CE(A1)", 0x41, kA1},
    {"QM-ZB470CE(A2)", 0x42, kA2},
    {"QM-ZB470AL(AL)", 0x50, kOnlyEnglish},
    {"QM-ZB470NZ(NZ)", 0x60, kOnlyEnglish},
};

// Falls back to the built-in text when the whole section is missing as well as when the key is.
std::string SectionText(const std::string& key, const std::string& builtIn) {
  const CLngSection* s = FindLngSection("LangSel");
  return s ? s->GetValue(key, builtIn) : builtIn;
}

// The model part of a type text: in front of its first "(", empty without one.
std::string ModelPart(const std::string& type) {
  const size_t open = type.find('(');
  return open == std::string::npos ? std::string() : type.substr(0, open);
}

} // namespace

std::string LangSelModelName(uint8_t code) {
  for (const Model& m : kModels)
    if (m.code == code)
      return m.name;
  return {};
}

std::string LangSelShortForm(uint8_t code) {
  for (const Country& c : kCountries)
    if (c.code == code)
      return c.shortForm;
  return kUnknownCountry;
}

// Matches the whole text exactly; a type with another model or an unknown country has no row, and
// the caller has to handle null.
const LangSelRow* FindLangSelRow(const std::string& pcType) {
  for (const LangSelRow& row : kRows)
    if (pcType == row.pcType)
      return &row;
  return nullptr;
}

std::span<const LangSelRow> LangSelRows() {
  return kRows;
}

bool IsLangSelCountry(uint8_t code) {
  return std::any_of(std::begin(kCountries), std::end(kCountries),
                     [code](const Country& c) { return c.code == code; });
}

// "QM-ZB470NE(SW)" becomes "QM-ZB470NE(Sweden)". An unknown country becomes "(xx)", and a text
// without a "(" counts as all country, so only "(xx)" is left of it.
std::string CLangSel::ExpandCountry(const std::string& type) {
  const size_t open = type.find('(');
  const std::string head = open == std::string::npos ? std::string() : type.substr(0, open);
  const std::string tail = open == std::string::npos ? type : type.substr(open);
  for (const Country& c : kCountries)
    if (tail == c.shortForm)
      return head + c.name;
  return head + kUnknownCountry;
}

CLangSel::CLangSel(IView* view) : m_view(view), m_timers([this](int id) { OnTimer(id); }) {}

void CLangSel::Begin(const std::string& pcType) {
  m_pctype = pcType;
  // Kept for the later write, so that the codes go to the same address the model was read from.
  m_address = RequestAddress();
  m_awaiting = true;
  m_okAllowed = false;
  m_view->EnableOk(false);
  m_view->SetPcType(m_pctype);
}

void CLangSel::OnInitDialog(const std::string& pcType) {
  // The waiting state has to be set before the request goes out, as OnFrame drops an answer that
  // nobody awaits.
  Begin(pcType);
  if (CCommLink* link = GetCommLink(LINK_SERIAL, 0)) {
    CPbxPacket packet(CMD_READ_MODEL_COUNTRY, m_address);
    packet.Finish();
    link->SendPacket(packet);
  }
  m_timers.Set(TIMER_ANSWER, kAnswerMs);
  m_view->TimersChanged();
}

// Expiry only stops the timer. m_awaiting stays set, so an answer that comes late still fills the
// dialog.
void CLangSel::OnTimer(int id) {
  m_timers.Kill(id);
}

void CLangSel::RunDueTimers() {
  m_timers.RunDue();
  m_view->TimersChanged();
}

void CLangSel::OnFrame(CPbxFrame& frame) {
  if (m_view && !m_view->HasWindow())
    return;
  // An error answer ends the wait for good: OK stays disabled, and a model answer after it is
  // ignored.
  if (frame.m_kind == KIND_ERROR && frame.m_command == ERROR_ANSWER) {
    // The frame's reader has consumed it already.
    m_timers.Kill(TIMER_ANSWER);
    m_awaiting = false;
    m_okAllowed = false;
    m_view->EnableOk(false);
    UiBridge().MessageBox(frame.GetErrorText(frame.m_status), MsgIcon::None, MB_OK_ONLY);
    return;
  }
  if (frame.m_kind == KIND_ERROR || frame.m_command != CMD_READ_MODEL_COUNTRY || !m_awaiting)
    return;
  // Exactly two data bytes are expected, model and country, and more than two must remain because
  // the checksum is read after them.
  const bool sound =
      !frame.IsDamaged() && frame.m_status == 0 && frame.m_dataLength == 2 && frame.Remaining() > 2;
  // m_awaiting is left set here, so a sound answer that follows is still accepted.
  if (!sound) {
    CPbxListener::OnFrame(frame); // read to its end and passed over
    return;
  }
  m_awaiting = false;
  uint8_t checksum = 0;
  frame.GetByte(m_pbxmodel);
  frame.GetByte(m_pbxcountry);
  frame.GetByte(checksum);
  const std::string modelName = LangSelModelName(m_pbxmodel);
  const std::string pbxType = modelName + LangSelShortForm(m_pbxcountry);
  // The row is found by the PC's type, not by what the exchange answered: the languages offered
  // and the country to be written are those of the PC's data.
  m_row = FindLangSelRow(m_pctype);
  if (m_row != nullptr) {
    m_newcountry = m_row->country;
    for (const LangSelLanguage& l : m_row->languages)
      m_view->AddLanguage(SectionText(l.name, l.name), l.code);
  }
  m_view->SelectFirstLanguage();
  m_view->SetPbxType(ExpandCountry(pbxType));
  m_view->SetPcType(ExpandCountry(m_pctype));
  // Only the model has to agree; the country may differ, since that is what the write changes.
  // Model 15 with country 0x02 makes the type "QM-ZB470NE(SW)", which matches a PC type of
  // "QM-ZB470NE(G)" here.
  const bool sameModel = modelName == ModelPart(m_pctype);
  m_view->SetErrorText(sameModel ? std::string() : SectionText("errMsg", "Model name mismatch."));
  // The row test is needed as well: an unknown model and a PC type without a "(" both give an
  // empty model name and would count as equal.
  m_okAllowed = sameModel && m_row != nullptr;
  m_view->EnableOk(m_okAllowed);
}

std::optional<std::pair<uint8_t, uint8_t>> CLangSel::WriteCodes() const {
  if (!m_okAllowed || m_row == nullptr)
    return std::nullopt;
  const int code = m_view->SelectedLanguageCode();
  const auto& langs = m_row->languages;
  // Compared as int before the cast below: a value outside the row's codes, such as 257, would
  // otherwise be narrowed to a valid-looking 1.
  if (std::none_of(langs.begin(), langs.end(),
                   [code](const LangSelLanguage& l) { return l.code == code; }))
    return std::nullopt;
  return std::make_pair(m_newcountry, static_cast<uint8_t>(code));
}

void CLangSel::OnOK() {
  // Taken before the question is asked, so what is sent is the choice that stood when OK was
  // pressed.
  const auto codes = WriteCodes();
  if (!codes)
    return;
  if (UiBridge().MessageBox(GetMessageText(10009), MsgIcon::None, MB_YES_NO) != ID_YES)
    return;
  if (CCommLink* link = GetCommLink(LINK_SERIAL, 0)) {
    CPbxPacket packet(CMD_WRITE_COUNTRY_LANGUAGE, m_address);
    // Country first, then language, in the order of the pair from WriteCodes.
    packet.PutByte(codes->first);
    packet.PutByte(codes->second);
    packet.Finish();
    link->SendPacket(packet);
  }
  // Closes right after sending; no answer to the write is awaited in this class.
  m_view->EndDialog(ID_OK);
}
