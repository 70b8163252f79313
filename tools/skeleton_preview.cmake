# skeleton_preview: PNG previews of a skeleton's animations and the backdrop (art checks by eye).
add_executable(skeleton_preview ${CMAKE_CURRENT_SOURCE_DIR}/skeleton_preview.cpp)
target_link_libraries(skeleton_preview PRIVATE zumbora_platform PkgConfig::SDL2)
