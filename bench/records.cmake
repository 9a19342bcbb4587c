# The records: the write after a play (one transaction) and the music select screen's best
# look-up in a file of 10 000 plays.
add_executable(bench_records ${CMAKE_CURRENT_LIST_DIR}/records_bench.cpp)
target_link_libraries(bench_records PRIVATE tovar_records benchmark::benchmark)
