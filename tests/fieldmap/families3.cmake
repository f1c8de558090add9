zb_add_test(NAME fieldmap_families3_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FamilyGolden.cpp
          ${ZB_SOURCE_DIR}/tests/support/ConvGolden.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConvFeatureFlagsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConvExtOtherSettingsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConvExtPortFieldsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConvDssPairsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConvFlexibleKeysTest.cpp
  LIBS zb_core)
