# Benchmark of a whole Load from PBX through the main frame, paced by the simulated exchange.
if(ZB_BUILD_UI)
  add_executable(load_from_pbx_bench ${CMAKE_CURRENT_LIST_DIR}/LoadFromPbxBench.cpp)
  target_link_libraries(load_from_pbx_bench PRIVATE zb_ui zbsim benchmark::benchmark)
  target_compile_definitions(load_from_pbx_bench PRIVATE ZB_DATA_DIR="${ZB_DATA_DIR}")
endif()
