zb_add_test(NAME fieldmap_families2_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FamilyGolden.cpp
          ${ZB_SOURCE_DIR}/tests/support/ConvGolden.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConvTrunkSettingsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConvVoiceMailTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConvExtPortSettingsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConvBitFieldsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConvPhantomQuickDialTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConvHuntGroupsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConvIsdnCallHandlingTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConvClipColpTest.cpp
  LIBS zb_core)
