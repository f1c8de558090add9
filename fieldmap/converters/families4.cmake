# Charges, least-cost routing, authorisation codes, forwarding.
target_sources(zb_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Charges.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LcrNumbers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LcrTimeFee.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AuthCodes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Forwarding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableStores.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExtLists.cpp)
