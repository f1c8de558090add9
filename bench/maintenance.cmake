# Benchmarks of the software download.
add_executable(maintenance_bench ${CMAKE_CURRENT_LIST_DIR}/MaintenanceBench.cpp)
target_link_libraries(maintenance_bench PRIVATE zbsim zb_core benchmark::benchmark)
if(ZB_BUILD_UI)
  add_executable(file_load_bench ${CMAKE_CURRENT_LIST_DIR}/FileLoadBench.cpp)
  target_link_libraries(file_load_bench PRIVATE zb_ui benchmark::benchmark)
endif()
add_executable(trace_bench ${CMAKE_CURRENT_LIST_DIR}/TraceBench.cpp)
target_link_libraries(trace_bench PRIVATE zbsim zb_core benchmark::benchmark)
# Benchmarks of the LCD/SMDR message editor.
if(ZB_BUILD_UI)
  add_executable(lcd_smdr_bench ${CMAKE_CURRENT_LIST_DIR}/LcdSmdrBench.cpp)
  target_link_libraries(lcd_smdr_bench PRIVATE zbsim zevgrid zb_ui benchmark::benchmark)
endif()
