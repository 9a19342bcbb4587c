# The stage format on its longest chart: decoding a file's bytes, both readers, building and
# scrambling the line.
add_executable(bench_stage ${CMAKE_CURRENT_LIST_DIR}/stage_format_bench.cpp)
target_link_libraries(bench_stage PRIVATE tovar_stage benchmark::benchmark)
