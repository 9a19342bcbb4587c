# The sound library: the rate's time stretch, per second of stereo 44.1 kHz audio and for a
# whole 3-minute song.
add_executable(bench_rate_stretch ${CMAKE_CURRENT_LIST_DIR}/rate_stretch_bench.cpp)
target_link_libraries(bench_rate_stretch PRIVATE tovar_sound benchmark::benchmark)
