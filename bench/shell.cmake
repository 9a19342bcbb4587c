# The game shell: printing a frame's texts through the glyph cache (against rendering every
# glyph afresh), and the blits that build a play frame.
add_executable(bench_shell ${CMAKE_CURRENT_LIST_DIR}/shell_bench.cpp)
target_link_libraries(bench_shell PRIVATE tovar_platform_sim benchmark::benchmark)
