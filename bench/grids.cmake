# Benchmark of building and painting a system-data grid (the user interface's share).
if(ZB_BUILD_UI)
  add_executable(grid_build_bench ${CMAKE_CURRENT_LIST_DIR}/GridBuildBench.cpp)
  target_link_libraries(grid_build_bench PRIVATE zevgrid zb_ui benchmark::benchmark)
endif()

# Benchmark of opening the program list on a large systemdata.txt.
if(ZB_BUILD_UI)
  add_executable(program_list_bench ${CMAKE_CURRENT_LIST_DIR}/ProgramListBench.cpp)
  target_link_libraries(program_list_bench PRIVATE zevgrid zb_ui benchmark::benchmark)
endif()

# Benchmark of a page change of the DSS console and the flexible PF button forms.
if(ZB_BUILD_UI)
  add_executable(key_form_bench ${CMAKE_CURRENT_LIST_DIR}/KeyFormBench.cpp)
  target_link_libraries(key_form_bench PRIVATE zevgrid zb_ui benchmark::benchmark)
  target_compile_definitions(key_form_bench PRIVATE ZB_DATA_DIR="${ZB_DATA_DIR}")
endif()
