# The stage library scan over a generated folder of 1000 stage files, against merely reading
# the same files' bytes.
add_executable(bench_library ${CMAKE_CURRENT_LIST_DIR}/library_scan_bench.cpp)
target_link_libraries(bench_library PRIVATE tovar_screens tovar_platform_sim benchmark::benchmark)
