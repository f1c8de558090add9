#pragma once
// Load from PBX and Save to PBX: the whole system data, item by item, between the exchange and
// the document's committed image. The step machine of the frame's two commands: the frame asks
// its questions before Begin, shows the progress window the machine asks of its view, and fires
// the machine's timer.
//
// Begin:  the exchange's software version must be known (else message 10092 and nothing starts),
//         a link must stand (else the lost-line text) and the version must have a layout (else
//         "<version> Not Supported"). An older layout's load first reads the model's default data
//         (default.dma) into the committed image: a file that cannot be read ends it before it
//         starts (a refused file is reported). Then the mailbox is locked, the requests go to the
//         exchange of the connection (Address(): RequestAddress()), the progress window opens
//         with status 10024
//         (load) or 10027 (save) on a local connection, 10025 or 10028 otherwise, and the step
//         timer runs at once.
// Steps:  every expiry of the step timer transfers one item id, 1 to 249, and re-arms it after
//         10 ms, so that the window stays alive and Cancel is honoured between items.
// Ends:   each stops the status blink and closes the progress window; a load that did not
//         succeed leaves no data loaded.
//   A load's last item is followed by the end check of the whole run (EndItemReads): the line
//   must stay quiet, else a reply came twice and the items read may be shifted: FAILED with its
//   code (10096), or LINE_LOST when the line went meanwhile.
//   SUCCEEDED  every item went: data loaded, Interactive mode off, the working image copied from
//              the committed one, the mailbox unlocked; a load shows the System Program Menu
//              and names the exchange in the title ("PBX2PBX" "LocalPBX"/"RemotePBX").
//   FAILED     an item failed with a code (Result()): no reply shows 10098, and after a request
//              to the relayed exchange the exchange's relayed step is reset (command 30, its
//              answer not awaited and never taken for the next request's reply); any other code
//              shows its text. The mailbox is unlocked; the connection stays.
//   LINE_LOST  the line went: the connection is closed (not connected, versions and panes
//              cleared, the link deleted, the connection clock stopped), message 10, Interactive
//              mode ended.
//   REMOTE_LOST the relayed exchange answered with an error: the connection falls back to the
//              local exchange (its panes, no remote version, the clock stopped), message 11,
//              Interactive mode ended. Over the PC's own call there is no local exchange to fall
//              back to: such an error answer ends as FAILED and the call stays.
//   CANCELLED  Cancel during a load: message 10055, the mailbox unlocked. A save shows no Cancel.
// The connection's state is the frame state and the link host's panes and timers
// (shell/FrameState.h, shell/LinkHost.h); messages go through the user-interface bridge.
//
// Timer: 5 the next step, one-shot, on the program's clock.

#include "platform/core/DueTimers.h"

#include <memory>
#include <string>

class CProgressStep;
class CSysData;
class CSysDataImage;

class CSysDataTransfer {
public:
  class IView {
  public:
    virtual ~IView() = default;
    // Opens the progress window (Cancel on a load only) with status, its bar from 0 to total.
    virtual void OpenProgress(bool load, const std::string& status, int total) = 0;
    // The window's bar, one step a block; null while no window shows.
    virtual CProgressStep* ProgressBar() = 0;
    // Whether Cancel was pressed since the last look; the press is taken.
    virtual bool TakeCancel() = 0;
    virtual void CloseProgress() = 0;
    // A load's data is in: the System Program Menu shows, the title names the exchange (name),
    // the frame is laid out again.
    virtual void ShowLoadedData(const std::string& name) = 0;
    // After an end that changed the connection: leaves Interactive mode with its forms (the
    // frame's ILinkHost::EndInteractiveMode).
    virtual void EndInteractiveMode() = 0;
    virtual void TimersChanged() {}
  };

  enum Outcome { NONE, RUNNING, SUCCEEDED, FAILED, LINE_LOST, REMOTE_LOST, CANCELLED };
  enum { TIMER_STEP = 5 };
  static constexpr int kStepMs = 10;
  static constexpr int kFirstItemId = 1;
  static constexpr int kEndItemId = 250;

  explicit CSysDataTransfer(IView* view);
  ~CSysDataTransfer();

  // Starts a load (load true) into committed or a save from it; work is the working image a
  // successful end refreshes. False when nothing started (the reason was shown).
  bool Begin(bool load, CSysData& committed, CSysData& work);

  void OnTimer(int id);
  void RunDueTimers();
  long NextDueMs() const { return m_timers.NextDueMs(); }
  bool IsStepDue() const { return m_timers.IsArmed(TIMER_STEP); }

  Outcome GetOutcome() const { return m_outcome; }
  // The code an item ended with (FAILED, LINE_LOST, REMOTE_LOST), else 0.
  int Result() const { return m_result; }
  bool IsLoad() const { return m_load; }
  // The request address of the running or last transfer.
  int Address() const { return m_address; }
  // The next item id.
  int Item() const { return m_item; }
  // The image stepped through: the committed one, or an older layout's (OlderImage()).
  CSysDataImage* Image() const { return m_image; }
  CSysDataImage* OlderImage() const { return m_ownedImage.get(); }

private:
  // The model's default data into image before an older-layout load; false, after telling the
  // user, when it cannot be read.
  bool LoadDefaultsForOlderLayout(CSysData& image);
  void Step();
  void SetTimer(int id, int ms);
  void CloseProgress();
  void EndSuccess();
  void EndFailed(int result);
  void EndLineLost(int result);
  void EndRemoteError(int result);
  void EndCancelled();
  // The outcome is set and the step timer stopped.
  void Ended(Outcome outcome, int result);

  IView* m_view;
  CDueTimers m_timers;
  Outcome m_outcome = NONE;
  int m_result = 0;
  bool m_load = false;
  int m_address = 0;
  int m_item = kFirstItemId;
  CSysData* m_committed = nullptr;
  CSysData* m_work = nullptr;
  CSysDataImage* m_image = nullptr;
  std::unique_ptr<CSysDataImage> m_ownedImage;
};
