# The play: one playfield frame with 20 notes, the lane marks and all texts; and a whole
# 60-second AUTO play through tovar-replay --real on SDL's dummy video and audio drivers.
add_executable(bench_play_frame ${CMAKE_CURRENT_LIST_DIR}/play_frame_bench.cpp)
target_link_libraries(bench_play_frame PRIVATE tovar_screens tovar_platform_sim benchmark::benchmark)

add_executable(bench_play_real ${CMAKE_CURRENT_LIST_DIR}/play_real_bench.cpp)
target_compile_definitions(bench_play_real PRIVATE
    TOVAR_REPLAY="$<TARGET_FILE:tovar-replay>" TOVAR_TEST_DATA="${TOVAR_TEST_DATA}")
add_dependencies(bench_play_real tovar-replay)
