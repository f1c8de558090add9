#pragma once
// The extension side of the ISDN interfaces.
//
// - The port settings (screen 5): a copy form whose header has two bands, one above the other;
//   a row paste leaves each port's own number (grid column 2) as it is.
// - The voice-message form (screen 7): screen 7 owns no items, so the form only shows fields of
//   other screens; it reads nothing from the exchange, reloads on no hint and commits nothing.
//   No command opens it; it exists as a view class.
// - The features (screen 8): two pages under one header grid, with the row copy buttons. A page
//   change places the grids by the header grid's row height; entering the other page by its tab
//   or by a program-list jump forgets the copy source.

#include "forms/extension/ExtJackForms.h"

class CViewIsdnExtPort : public CSettingForm {
  Q_OBJECT
public:
  explicit CViewIsdnExtPort(CPC470Doc* doc);

  // Paste and Paste All with the port's own number left out of every target row.
  void OnButtonPaste();
  void OnButtonPasteAll();

private:
  const ExtensionFormDef& m_row;
};

class CViewIsdnExtVoiceMsg : public CSettingForm {
  Q_OBJECT
public:
  explicit CViewIsdnExtVoiceMsg(CPC470Doc* doc);

  // OK and Apply: nothing to copy (the screen owns no items); a frame marked modified is told
  // the others as any form does. Cancel closes without ending the open cell edit: a value
  // still being typed is dropped.
  void OnButtonOk();
  void OnButtonApply();
  void OnButtonCancel();
};

class CViewIsdnExtFea : public CExtJackPagedForm {
  Q_OBJECT
public:
  explicit CViewIsdnExtFea(CPC470Doc* doc);

  void OnSelchangeTab() override;

protected:
  void LayoutControls(int cx, int cy) override;

private:
  // The header grid's row height taken when a page is entered; -1 outside a page change.
  int m_pageChangeH = -1;
};
