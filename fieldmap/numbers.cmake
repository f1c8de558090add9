# Digit table of the key lists and extension numbers.
target_sources(zb_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DigitTable.cpp)
