#pragma once
// Listeners: the dialogs that talk to the exchange asynchronously receive the frames the main
// frame takes out of the mailbox. A dialog derives from CPbxListener, which registers it in the
// program's one list for as long as the object lives. Every listener reads a frame through the
// frame's one read cursor: a listener that handles a frame consumes exactly its data and its
// checksum, and leaves frames it does not recognise untouched.
//
// All of it runs on the user-interface thread.

#include <cstddef>
#include <vector>

class CPbxFrame;

class CPbxListener {
public:
  // Registers the listener at the end of the list.
  CPbxListener();
  // Removes the listener's first list entry.
  virtual ~CPbxListener();
  CPbxListener(const CPbxListener&) = delete;
  CPbxListener& operator=(const CPbxListener&) = delete;

  // Called with the frame's header parsed and its cursor on the first data byte. The base
  // consumes the frame's data and its checksum.
  virtual void OnFrame(CPbxFrame& frame);
};

class CPbxListenerList {
public:
  CPbxListenerList() = default;
  ~CPbxListenerList();
  CPbxListenerList(const CPbxListenerList&) = delete;
  CPbxListenerList& operator=(const CPbxListenerList&) = delete;

  void AddTail(CPbxListener* listener);
  // Removes the first entry that points to listener; an emptied list releases its storage.
  void Remove(CPbxListener* listener);
  // An error notice (kind 0x80, command 1) is shown in the status bar's message pane and goes
  // to no listener; any other frame goes to every listener in registration order. A listener
  // may unregister itself, or another one, while it handles the frame.
  void Dispatch(CPbxFrame& frame);

  size_t GetCount() const { return m_listeners.size(); }
  bool Contains(const CPbxListener* listener) const;

private:
  std::vector<CPbxListener*> m_listeners;
};

// The program's list, created on first use.
CPbxListenerList& GetListenerList();
// Deletes the list (the main frame's destructor, after the link object).
void DeleteListenerList();
