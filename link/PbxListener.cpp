/*
 * Keeps the program's list of listeners and passes received frames to them. A listener enters the
 * list in its constructor and leaves it in its destructor; the list holds plain pointers and owns
 * none of them. Dispatch() deals with error notices itself and gives other frames to the listeners
 * one after another, all sharing the frame's cursor.
 */
#include "link/PbxListener.h"

#include "link/PbxFrame.h"

#include <algorithm>

namespace {
CPbxListenerList* g_list = nullptr;
} // namespace

CPbxListener::CPbxListener() {
  GetListenerList().AddTail(this);
}

CPbxListener::~CPbxListener() {
  // Tests the pointer instead of calling GetListenerList(), which would create a new list when a
  // listener outlives the old one.
  if (g_list)
    g_list->Remove(this);
}

void CPbxListener::OnFrame(CPbxFrame& frame) {
  size_t end = static_cast<size_t>(frame.m_cursor) + frame.m_dataLength + 1;
  frame.m_cursor = static_cast<uint32_t>(std::min(end, frame.Size()));
}

CPbxListenerList::~CPbxListenerList() {
  if (g_list == this)
    g_list = nullptr;
}

void CPbxListenerList::AddTail(CPbxListener* listener) {
  m_listeners.push_back(listener);
}

void CPbxListenerList::Remove(CPbxListener* listener) {
  auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
  if (it != m_listeners.end())
    m_listeners.erase(it);
  if (m_listeners.empty())
    std::vector<CPbxListener*>().swap(m_listeners);
}

bool CPbxListenerList::Contains(const CPbxListener* listener) const {
  return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
}

void CPbxListenerList::Dispatch(CPbxFrame& frame) {
  if (frame.IsErrorNotice()) {
    uint8_t checksum;
    // Moves the cursor past one byte, the checksum of a notice without data.
    frame.GetByte(checksum);
    ShowErrorNotice(frame);
    return;
  }
  // The listeners of this moment, each called only while it is still registered: a listener
  // may end itself (or another dialog) while it handles the frame.
  std::vector<CPbxListener*> listeners = m_listeners;
  for (CPbxListener* l : listeners) {
    if (Contains(l))
      l->OnFrame(frame);
  }
}

CPbxListenerList& GetListenerList() {
  if (!g_list)
    g_list = new CPbxListenerList;
  return *g_list;
}

void DeleteListenerList() {
  delete g_list;
  g_list = nullptr;
}
