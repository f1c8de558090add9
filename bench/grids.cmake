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
