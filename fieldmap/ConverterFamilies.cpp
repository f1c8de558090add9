// The converter families built into the program. Each family binds its converter pairs here with
// one call of its own binder (see ConverterRegistry.h); a family whose call is still a comment is
// not built yet, and the keys of its entries answer code 99.

#include "fieldmap/ConverterRegistry.h"

void BindSpeedDialConverters(CConverterRegistry& r);
void BindExtNumberingConverters(CConverterRegistry& r);
void BindExtNamesConverters(CConverterRegistry& r);
void BindSwitchTimesConverters(CConverterRegistry& r);
void BindRestrictionDigitsConverters(CConverterRegistry& r);
void BindRoutePlansConverters(CConverterRegistry& r);
void BindSystemTimersConverters(CConverterRegistry& r);
void BindExtBitMapsConverters(CConverterRegistry& r);
void BindInterceptConverters(CConverterRegistry& r);
void BindTrunkTimingConverters(CConverterRegistry& r);
void BindTrunkSettingsConverters(CConverterRegistry& r);
void BindExtPortSettingsConverters(CConverterRegistry& r);
void BindVoiceMailConverters(CConverterRegistry& r);
void BindBitFieldsConverters(CConverterRegistry& r);
void BindDssPairsConverters(CConverterRegistry& r);
void BindFlexibleKeysConverters(CConverterRegistry& r);
void BindExtPortFieldsConverters(CConverterRegistry& r);
void BindIsdnCallHandlingConverters(CConverterRegistry& r);
void BindPhantomQuickDialConverters(CConverterRegistry& r);
void BindHuntGroupsConverters(CConverterRegistry& r);
void BindClipColpConverters(CConverterRegistry& r);
void BindFeatureFlagsConverters(CConverterRegistry& r);
void BindForwardingConverters(CConverterRegistry& r);
void BindExtOtherSettingsConverters(CConverterRegistry& r);
void BindChargesConverters(CConverterRegistry& r);
void BindLcrNumbersConverters(CConverterRegistry& r);
void BindLcrTimeFeeConverters(CConverterRegistry& r);
void BindAuthCodesConverters(CConverterRegistry& r);

void BindConverterFamilies(CConverterRegistry& r) {
  (void)r;

  BindSpeedDialConverters(r);

  BindExtNumberingConverters(r);

  BindExtNamesConverters(r);

  BindSwitchTimesConverters(r);

  BindRestrictionDigitsConverters(r);

  BindRoutePlansConverters(r);

  BindSystemTimersConverters(r);

  BindExtBitMapsConverters(r);

  BindInterceptConverters(r);

  BindTrunkTimingConverters(r);

  // BindTrunkSettingsConverters(r);

  // BindExtPortSettingsConverters(r);

  // BindVoiceMailConverters(r);

  // BindBitFieldsConverters(r);

  // BindDssPairsConverters(r);

  // BindFlexibleKeysConverters(r);

  // BindExtPortFieldsConverters(r);

  // BindIsdnCallHandlingConverters(r);

  // BindPhantomQuickDialConverters(r);

  // BindHuntGroupsConverters(r);

  // BindClipColpConverters(r);

  // BindFeatureFlagsConverters(r);

  // BindForwardingConverters(r);

  // BindExtOtherSettingsConverters(r);

  // BindChargesConverters(r);

  // BindLcrNumbersConverters(r);

  // BindLcrTimeFeeConverters(r);

  // BindAuthCodesConverters(r);
}
