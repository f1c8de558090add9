zb_add_test(NAME fieldmap_mapper_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/KeyTableTest.cpp ${CMAKE_CURRENT_LIST_DIR}/MapperTest.cpp
  LIBS zb_core)
