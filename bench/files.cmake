# Benchmarks of the system data files.
add_executable(dma_file_bench ${CMAKE_CURRENT_LIST_DIR}/DmaFileBench.cpp)
target_link_libraries(dma_file_bench PRIVATE zb_core benchmark::benchmark)
