# Speed dial, names, switching times, restriction and ARS digits, route plans, system timers,
# intercept, trunk timing and bit maps.
target_sources(zb_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ConvUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpeedDial.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExtNames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SwitchTimes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RestrictionDigits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoutePlans.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemTimers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Intercept.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TrunkTiming.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExtBitMaps.cpp)
