# The field mapper: key table, key dispatch, converter registry.
target_sources(zb_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ConverterFamilies.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConverterIdsTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConverterRegistry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FieldMapper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyDispatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyTable.cpp)
