zb_add_test(NAME fieldmap_conv1_test
  SOURCES ${ZB_SOURCE_DIR}/tests/support/ConvGolden.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConvSpeedDialTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConvExtNamesTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConvSwitchTimesTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConvRestrictionDigitsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConvRoutePlansTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConvSystemTimersTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConvInterceptTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConvTrunkTimingTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConvExtBitMapsTest.cpp
  LIBS zb_core)
# The golden tables leave the members a row does not need to their defaults.
target_compile_options(fieldmap_conv1_test PRIVATE -Wno-missing-field-initializers)
