# Benchmarks of the software download.
add_executable(maintenance_bench ${CMAKE_CURRENT_LIST_DIR}/MaintenanceBench.cpp)
target_link_libraries(maintenance_bench PRIVATE zbsim zb_core benchmark::benchmark)
