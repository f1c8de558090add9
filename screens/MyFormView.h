#pragma once
// The base of every form view: the screen the form shows, the profile section of its window
// size, the element ranges it changed, and the exchange operations of Interactive mode: a form
// reads its screen from the exchange when it opens and writes it (or only its changed ranges)
// back after OK or Apply. Outside Interactive mode these operations touch nothing but the
// view's own fields.
//
// A form calls ReadScreenFromPbx from its initial update with its own screen id, before it
// copies its screen from the committed into the working image and builds its grid; after OK or
// Apply have committed a modified screen it calls WriteScreenToPbx, or WriteChangedRangesToPbx
// when it records its changes with AddChange. A result other than 0 means the screen did not
// reach the exchange (the user has been told why): the form keeps its modified mark, and a
// form keeps its change list.

#include "platform/qt/DialogTemplate.h"
#include "screens/model/ScreenTransfer.h"

#include <QWidget>
#include <functional>
#include <string>

class CChildFrame;
class CPC470Doc;

// Result of a write refused because the screen could not be read when the form opened.
inline constexpr int kScreenNotRead = 1000;

class CMyFormView : public QWidget {
  Q_OBJECT
public:
  // A form without controls of its own (the form builds them).
  explicit CMyFormView(CPC470Doc* doc = nullptr, QWidget* parent = nullptr);
  // A form built from its dialog template; "templateSize" is the template's size in pixels.
  CMyFormView(const zb::DlgTemplate& formTemplate, CPC470Doc* doc, QWidget* parent = nullptr);
  ~CMyFormView() override;

  // Stores the size of the form's frame window under m_section (nothing while m_section is
  // empty): maximised, only "Systemdata"/"Maximized" = 1; minimised, nothing; otherwise
  // "Maximized" = 0 and the frame's width and height as "BeforeWindowWidth" and
  // "BeforeWindowHeight". The frame calls it when it closes.
  Q_INVOKABLE void SaveWindowSize();

  // Shows the page and row of an entry chosen in the program list (entry counted from 1).
  // Nothing here.
  virtual void GoToItem(const std::string& entryText, int entry);
  // Stores the screen id, then in Interactive mode reads the screen's items from the exchange
  // into the committed image. 0, or the link result of the item that failed (reported).
  virtual int ReadScreenFromPbx(int scrid);
  // Writes the screen's items from the committed image to the exchange. 0, kScreenNotRead or
  // the link result of the item that failed (reported).
  virtual int WriteScreenToPbx();
  // Writes the recorded ranges; records leave the list as they are written. Results as
  // WriteScreenToPbx.
  virtual int WriteChangedRangesToPbx();

  // Records a run of changed elements for WriteChangedRangesToPbx.
  void AddChange(int first, int count);
  // The last step of OK and Apply once the screen is committed: when the child frame is marked
  // modified, writes the screen (ranges 0) or the recorded ranges (ranges 1) and clears the
  // mark only when that succeeded (outside Interactive mode it always does). Returns the
  // write's result.
  int WriteModifiedScreen(int ranges);

  // The document the form edits (not owned) and the child frame that holds the form (null
  // while the form is not in one).
  CPC470Doc* GetDocument() const { return m_pDoc; }
  CChildFrame* GetParentFrame() const;
  // The controls of the form's template.
  zb::DialogBuilder& Controls() { return m_controls; }

  CChangeList m_changes; // runs of changed elements; the view owns the records
  std::string m_section; // profile section of the window size ("Systemdata\" and the title)
  int m_scrid = 0;       // the form's screen id (10001 to 10060)
  // 1 when the screen could not be read from the exchange as the form opened: its committed
  // items are not the exchange's, so they are not written back.
  int m_bScreenUnread = 0;

protected:
  CPC470Doc* m_pDoc = nullptr;
  zb::DialogBuilder m_controls;

private:
  // The committed image, or null without a document.
  CSysData* Committed() const;
  // In Interactive mode, tells why a screen that could not be read is not written.
  bool RefuseUnreadScreen();
  // A write of the committed screen: refused for an unread screen, its failure reported.
  int WriteCommitted(const std::function<int(CSysData&)>& write);
};
