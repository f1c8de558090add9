zb_add_test(NAME fieldmap_families2_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FamilyGolden.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConvTrunkSettingsTest.cpp
  LIBS zb_core)
