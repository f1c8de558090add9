#pragma once
// The field mapper: binds screen item keys to configuration fields. GetText and SetText find the
// key's entry in the ordered key table (KeyTable.h), work out the converter's index arguments from
// the grid row and the key (KeyDispatch.h) and call the converter bound for it
// (ConverterRegistry.h); the converter's code becomes a Message.txt number. The mapper also holds
// the scratch tables of the per-screen checks. One mapper lives in the system data document.

#include "fieldmap/ConverterRegistry.h"

#include <cstdint>
#include <string>
#include <string_view>

class CSysData;

class CFieldMapper {
public:
  CFieldMapper() = default;
  CFieldMapper(const CFieldMapper&) = delete;
  CFieldMapper& operator=(const CFieldMapper&) = delete;

  // Stores the committed and the working image (not owned); the document calls it once.
  void Init(CSysData* committed, CSysData* working);

  // The text of the field that `key` names at grid row `row`, read from the working image (the
  // committed image for the read-only entries that say so). Returns 0, or the message number of
  // the converter's code (MapFieldResult); a key without an entry gives 20099. On an error `text`
  // holds whatever the converter wrote before it failed.
  int GetText(std::string_view key, int row, std::string& text);
  // Stores `text` (as typed, not trimmed) into the field that `key` names at grid row `row` of
  // the working image. Returns 0 or a message number as GetText; at most one converter is called.
  int SetText(std::string_view key, int row, const std::string& text);

  // The converters in use: those of the built families unless another registry is installed
  // (tests); null restores the built ones. Not owned.
  void SetConverters(const CConverterRegistry* r);
  const CConverterRegistry& Converters() const { return *m_converters; }

  // The parts of a "clipcolp " key after the literal: the physical index of its port and the
  // record 4 x row + 2 x kind + type. 0, or 99 when a part is not recognised.
  static int ParseClipColpKey(int row, std::string_view rest, int& physIndex, int& slot);

  // The images (not owned): the committed image is read by lookups and the read-only entries; every
  // converter writes the working image.
  CSysData* m_pSysData = nullptr;
  CSysData* m_pWorkData = nullptr;

  // Scratch tables of the per-screen checks; the checks that use them say what they hold. They
  // start zeroed.
  uint16_t m_coKeyMarks[192]{};    // flexible CO keys (item 76): marks
  uint16_t m_coKeyFlags[192]{};    // flexible CO keys: flags
  uint16_t m_pfKeyMarks[384]{};    // flexible PF keys (item 77): marks
  uint16_t m_dssKeyMarks[528]{};   // console DSS keys (item 78): marks
  uint16_t m_dssKeyFlags[528]{};   // console DSS keys: flags
  uint16_t m_dssPfKeyMarks[128]{}; // console PF keys (item 79): marks
  struct ArsPlanPair {
    uint16_t trunkGroup;
    uint16_t modTable;
  };
  ArsPlanPair m_arsPlans[32][3]{}; // the route plans of item 17 unpacked for editing

  // Converters and checks of the families (ConverterIds.h), each family's declarations below its
  // own line.

  // SpeedDial: speed-dial numbers and names.

  // ExtNumbering: extension numbering, port numbers and floating numbers.

  // ExtNames: extension names, operator ports and absent messages.

  // SwitchTimes: day/night and ARS switching times, local trunk groups and account codes.

  // RestrictionDigits: toll-restriction codes, ARS lead digits and ARS digit modification.

  // RoutePlans: ARS route plans.

  // SystemTimers: system timers, administration codes and system options.

  // ExtBitMaps: extension bit maps, hunting kinds and DISA user codes.

  // Intercept: call-handling intercept fields.

  // TrunkTiming: trunk line timing and dial-behind digits.

  // TrunkSettings: trunk, doorphone, DISA and dialling settings.

  // ExtPortSettings: extension port settings.

  // VoiceMail: voice-mail and answering-machine settings.

  // BitFields: system, COS and trunk-group bit fields.

  // DssPairs: DSS console pairs and hunting-group forwarding.

  // FlexibleKeys: flexible key programming.

  // ExtPortFields: extension port setting fields.

  // IsdnCallHandling: ISDN call handling table fields.

  // PhantomQuickDial: phantom stations, quick-dial codes and doorphone forwarding.

  // HuntGroups: hunting groups and UCD fields.

  // ClipColp: CLIP/COLP numbers and handling-number fields.

  // FeatureFlags: extension feature flags.

  // Forwarding: call forwarding and do-not-disturb.

  // ExtOtherSettings: alarm time, preferred line and other extension settings.

  // Charges: charge settings.

  // LcrNumbers: least-cost routing number tables.

  // LcrTimeFee: least-cost routing time and fee table.

  // AuthCodes: trunk authorisation codes.

private:
  // The converter's code for the key, before the result map.
  int GetCode(std::string_view key, int row, char* text);
  int SetCode(std::string_view key, int row, const char* text);
  // The matched entry with its arguments, or null and the code that ends the call.
  const KeyTest* Resolve(std::string_view key, int row, KeySide side, ConvArgs& args,
                         int& code) const;
  const CSysData* ImageArgument(ImageArg i) const;

  const CConverterRegistry* m_converters = &BuiltConverters();
};

// The message number of a converter or check code: 0 gives 0, 2 gives 21001, 3 to 6 give 21002,
// any other code c gives 20000 + c.
int MapFieldResult(int code);

// Reports a field error found by a screen's check: the text of message 20000 + code, a beep and a
// message box with the exclamation icon. `code` is the raw code (130 shows message 20130).
void ShowDataError(int code);
