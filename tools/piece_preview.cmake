# piece_preview: PNG pictures of the ground pieces with their colliders outlined (level design checks by eye).
add_executable(piece_preview ${CMAKE_CURRENT_SOURCE_DIR}/piece_preview.cpp)
target_link_libraries(piece_preview PRIVATE -Wl,--whole-archive zumbora_game -Wl,--no-whole-archive zumbora_platform)
