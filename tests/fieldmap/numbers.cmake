zb_add_test(NAME fieldmap_numbers_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DigitTableTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ExtNumbersTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ExtNumberingMapperTest.cpp
  LIBS zb_core)
