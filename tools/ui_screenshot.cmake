# Draws a UI screen (assets/UI/*.json) into a PNG without a window, to look at a
# layout on several screen shapes: ui_screenshot UI/demo.json out.png [width height [seconds]]
add_executable(ui_screenshot ${CMAKE_CURRENT_LIST_DIR}/ui_screenshot/main.cpp)
target_link_libraries(ui_screenshot PRIVATE -Wl,--whole-archive zumbora_game -Wl,--no-whole-archive zumbora_platform)
