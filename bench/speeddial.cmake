# Benchmark of the speed-dial form's online commit of changed entries against a whole screen.
add_executable(speed_dial_commit_bench ${CMAKE_CURRENT_LIST_DIR}/SpeedDialCommitBench.cpp)
target_link_libraries(speed_dial_commit_bench PRIVATE zbsim zb_core benchmark::benchmark)
