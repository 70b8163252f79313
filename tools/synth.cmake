# Our own sound synthesizer. Every clip and music loop of the game is rendered at build time from
# the recipes in synth/sounds.json into generated-assets/Sounds/, where Resources finds them.
file(GLOB SYNTH_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/synth/*.cpp)
list(FILTER SYNTH_SOURCES EXCLUDE REGEX ".*/main\\.cpp$")
add_library(zumbora_synth_lib STATIC ${SYNTH_SOURCES})
target_include_directories(zumbora_synth_lib PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(zumbora_synth_lib PUBLIC nlohmann_json::nlohmann_json)

add_executable(zumbora_synth ${CMAKE_CURRENT_LIST_DIR}/synth/main.cpp)
target_link_libraries(zumbora_synth PRIVATE zumbora_synth_lib Threads::Threads)

set(ZUMBORA_SOUNDS_DIR ${CMAKE_BINARY_DIR}/generated-assets/Sounds)
set(ZUMBORA_SOUND_RECIPES ${CMAKE_CURRENT_LIST_DIR}/synth/sounds.json)
# sounds.txt is written last and stands for the whole set of clips.
add_custom_command(
  OUTPUT ${ZUMBORA_SOUNDS_DIR}/sounds.txt
  COMMAND zumbora_synth ${ZUMBORA_SOUND_RECIPES} ${ZUMBORA_SOUNDS_DIR}
  DEPENDS zumbora_synth ${ZUMBORA_SOUND_RECIPES}
  COMMENT "Synthesizing sounds into ${ZUMBORA_SOUNDS_DIR}"
  VERBATIM)
add_custom_target(sounds ALL DEPENDS ${ZUMBORA_SOUNDS_DIR}/sounds.txt)
add_dependencies(zumbora sounds)

# The tests read the rendered clips and use the toolkit; their target is declared after tools/,
# so hook it up once the top-level file is done.
function(zumbora_synth_hook_tests)
  if(TARGET zumbora_tests)
    add_dependencies(zumbora_tests sounds)
    target_link_libraries(zumbora_tests PRIVATE zumbora_synth_lib)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zumbora_synth_hook_tests)
