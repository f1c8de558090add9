# Benchmark of the screen description load.
add_executable(screens_bench ${CMAKE_CURRENT_LIST_DIR}/ScreenDefsBench.cpp)
target_link_libraries(screens_bench PRIVATE zb_core benchmark::benchmark)
