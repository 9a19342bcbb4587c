# The play: one playfield frame with 20 notes, the lane marks and all texts; and a whole
# 60-second AUTO play through tovar-replay --real on SDL's dummy video and audio drivers.
add_executable(bench_play_frame ${CMAKE_CURRENT_LIST_DIR}/play_frame_bench.cpp)
target_link_libraries(bench_play_frame PRIVATE tovar_screens tovar_platform_sim benchmark::benchmark)

add_executable(bench_play_real ${CMAKE_CURRENT_LIST_DIR}/play_real_bench.cpp)
target_compile_definitions(bench_play_real PRIVATE
    TOVAR_REPLAY="$<TARGET_FILE:tovar-replay>" TOVAR_TEST_DATA="${TOVAR_TEST_DATA}")
add_dependencies(bench_play_real tovar-replay)

# Peak resident memory of a play with music (MIDI, a five-minute MP3), at any rate.
add_executable(bench_music_memory ${CMAKE_CURRENT_LIST_DIR}/music_memory_bench.cpp)
target_compile_definitions(bench_music_memory PRIVATE
    TOVAR_REPLAY="$<TARGET_FILE:tovar-replay>" TOVAR_SOURCE_DATA="${TOVAR_SOURCE_DATA}")
add_dependencies(bench_music_memory tovar-replay)
