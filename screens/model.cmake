# The plain C++ model of the screen description: the loader, sections and items, and the text
# fields of the TXT import and export. Part of zb_core.
target_sources(zb_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ScreenText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemRoutes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenDocumentBinding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenItemsEdit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenItemsCombo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenSection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenDefs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenDefsItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextFields.cpp)
