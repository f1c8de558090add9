#pragma once
// The shape every setting form shares: a form over its dialog template in a child frame, with
// a system-data grid built from the screen section named by its title over the working image.
// Opening copies the screen's items from the committed into the working image (after reading
// them from the exchange in Interactive mode); OK and Apply commit them back, write them to the
// exchange and tell the other open forms; Cancel and closing discard them.
//
// A form may add a header grid of one or two bands above its data grid and the row copy buttons
// (Copy, Paste, Paste All); all come from its SettingFormDef. The header bands lie one under
// the other from the top of the grid area, each h + 1 pixels below the one above (h is the
// height of a row of the data grid), each as high as its own top plus h (the data grid begins
// under the last band shown and covers the rest of them) or, as the row says, h alone.

#include "forms/base/SettingFormDef.h"
#include "screens/MyFormView.h"
#include "screens/SysDataGrid.h"
#include "screens/model/PC470Doc.h"

#include <QPointer>
#include <functional>
#include <string>

class QAbstractButton;
class QLabel;

// How a form ended.
enum FormCloseMode { CLOSE_OK = 1, CLOSE_CANCEL = 2, CLOSE_FRAME = 3 };

class CSettingForm : public CMyFormView, public IDocView {
  Q_OBJECT
public:
  CSettingForm(const SettingFormDef& def, CPC470Doc* doc);
  // A form whose dialog template holds more than the shape's controls.
  CSettingForm(const SettingFormDef& def, const zb::DlgTemplate& formTemplate, CPC470Doc* doc);
  ~CSettingForm() override;

  const SettingFormDef& Def() const { return m_def; }

  // The frame has been made and is not shown yet: captions, the exchange read, the working
  // copy of the screen, the grid, the layout and the stored window size.
  Q_INVOKABLE virtual void OnInitialUpdate();
  // Another form committed the screen of id hint: reloads when the screens share an item.
  void OnUpdate(IDocView* sender, int hint) override;
  // Shows item number item (from 1) of the form's section, as a row or a column.
  void GoToItem(const std::string& entryText, int item) override;

  virtual void OnButtonOk();
  virtual void OnButtonApply();
  virtual void OnButtonCancel();
  void OnButtonHelp();
  void OnButtonCopy();
  virtual void OnButtonPaste();
  virtual void OnButtonPasteAll();

  // save 1 stores the frame's size (or only "Maximized" = 1 when maximized); 0 restores it.
  void SaveLoadWindowSize(int save);

  int m_init = 0;
  int m_closemode = CLOSE_FRAME;
  int m_scrno = 0;
  QPointer<QAbstractButton> m_btnpasteall;
  QPointer<QAbstractButton> m_btnpaste;
  QPointer<QAbstractButton> m_btncopy;
  QPointer<QAbstractButton> m_btnhelp;
  QPointer<QLabel> m_desc;
  QPointer<QAbstractButton> m_btnok;
  QPointer<QAbstractButton> m_btncancel;
  QPointer<QAbstractButton> m_btnapply;
  CSysDataGrid m_grid;
  CMyGrid m_hdrgrid2; // the lower header band
  CMyGrid m_hdrgrid;  // the upper (or only) header band

protected:
  // The section the grid shows now (a paged form: that of its page).
  virtual std::string CurrentTitle() const { return m_def.title; }
  // The screen's items have just been copied from the committed into the working image on
  // opening, and the grid is not built yet. Nothing here.
  virtual void OnScreenCopied() {}
  // The form's check of its whole screen before a commit or a page change: 0, or the code
  // of the field error that refuses it. None here.
  virtual int CheckScreen() { return 0; }
  // What the form does to the working image once its check has passed and before the screen
  // is copied into the committed image. Nothing here.
  virtual void BeforeCommit() {}
  // The exchange write of a commit of the modified screen (Interactive mode): the whole screen
  // here.
  virtual int WriteCommitToPbx() { return WriteScreenToPbx(); }
  // Places the grids (and a paged form's tab strip) for a client area of cx by cy.
  virtual void LayoutControls(int cx, int cy);
  // The top of the grid area: under the button band.
  virtual int GridTop() const { return kFormBandHeight; }
  // How many header bands the page shown has above its data grid: here all the form has.
  virtual int HeaderBands() const { return HeaderGridCount(); }
  // Whether Copy works on the page shown.
  virtual bool CopyOnPage() const { return true; }
  // The header bands the form has (0, 1 or 2).
  int HeaderGridCount() const;
  // The header band widget of band 0 (upper) or 1 (lower); null when the form has none there.
  QWidget* HeaderWidget(int band);
  // Places the header bands of the page shown and the data grid under them from top on, for a
  // client area of cx by cy and a row height h; the bands the page does not show are hidden.
  void PlaceGrids(int cx, int cy, int top, int h);
  // The description line under the buttons: the form's width, two lines high.
  void PlaceDescription(int cx);
  // Shows the header bands of the page shown.
  void ShowPageHeaders();
  // Enables Copy where the page shown allows it and disables it elsewhere (forms whose copy
  // buttons work only).
  void EnableCopyForPage();
  // Rebuilds the grid from the working image, keeping the cursor, the scroll position and the
  // copy mark.
  virtual void RefreshGrid();
  // What Cancel does once its edit has ended and before the frame goes.
  virtual void OnCancelling() {}
  // After the frame has gone other than by OK and the edits were discarded.
  virtual void OnDiscarded() {}

  // Ends the open in-place edit of the data grid (of grid) with commit; false when its value was
  // refused (the grid has said why) and the editor stays.
  bool EndCellEdit() { return EndCellEdit(m_grid); }
  bool EndCellEdit(CSysDataGrid& grid);
  // Ends the open edits before OK, Apply, Copy and a page change: false at the first refused
  // value. The data grid's here; a form of several grids ends each of them in its order.
  virtual bool EndCellEdits() { return EndCellEdit(); }
  // Builds the grids from the working image on opening, before the layout: here the data grid
  // under its header bands.
  virtual void SetupGrids();
  // Commits the screen: the check, the copy into the committed image, and, when the frame is
  // modified, the exchange write and the update of the other forms. False when the commit was
  // refused or its exchange write failed (the frame stays modified).
  bool Commit();
  // Destroys the frame; with question the frame asks before edits are dropped. False when the
  // frame stays.
  bool DestroyFrame(bool question);
  // The sender of the update hint: the view of the active child frame, else this form.
  IDocView* ActiveView();
  // A caption of the language section "SystemdataCommon" for a profile key of "Systemdata".
  std::string ButtonCaption(const char* profileKey) const;
  void SetButtonCaption(QAbstractButton* button, const char* profileKey);
  // The grid's column function cursor.
  void SetCursor(int row, int col);
  // Shows item number item as a row (row item - 1) or a column (column item); selectPage runs
  // before the grid is rebuilt.
  void JumpToItem(int item, ItemJump how, const std::function<void()>& selectPage = {});

  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  // The frame's destroy reached the form: discards the edits unless it ended by OK, and leaves
  // the document's view list. Runs once.
  void OnDestroy();
  void BindControls();

  const SettingFormDef& m_def;
  bool m_destroyed = false;
};

// The dialog template of a setting form (kept for the life of the process).
const zb::DlgTemplate& SettingFormTemplate(const SettingFormDef& def);
