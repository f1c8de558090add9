zb_add_test(NAME fieldmap_conv4_test
  SOURCES ${ZB_SOURCE_DIR}/tests/support/ConvGolden.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConvChargesTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConvLcrNumbersTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConvLcrTimeFeeTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConvAuthCodesTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConvForwardingTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/TableStoresTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ExtListsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConvBuiltTest.cpp
  LIBS zb_core)
# The golden tables leave the members a row does not need to their defaults.
target_compile_options(fieldmap_conv4_test PRIVATE -Wno-missing-field-initializers)
