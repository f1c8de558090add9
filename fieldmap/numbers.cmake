# Digit table of the key lists and extension numbers.
target_sources(zb_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DigitTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExtNumbers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExtNumbering.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExtNumberingBind.cpp)
