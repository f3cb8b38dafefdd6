# Tests of the GIF codec and file model (both flavours), the fuzz target of the readers and the comparison
# with the system GIF library (native only).
kasomat_test(NAME lx_gif_codec_tests AREA controls.lx.gif
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/lx_gif_codec_test.cpp ${CMAKE_CURRENT_LIST_DIR}/lx_gif_format_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/lx_ani_format_test.cpp
  LIBS controls_lx_gif_codec)

kasomat_fuzz(NAME fuzz_gif AREA controls.lx.gif SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_gif.cpp
             LIBS controls_lx_gif_codec CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/gif)
kasomat_fuzz(NAME fuzz_ani AREA controls.lx.gif SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_ani.cpp
             LIBS controls_lx_gif_codec CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/ani)

if(NOT KASOMAT_WIN32)
  find_path(GIFLIB_INCLUDE_DIR gif_lib.h)
  find_library(GIFLIB_LIBRARY gif)
  if(GIFLIB_INCLUDE_DIR AND GIFLIB_LIBRARY)
    kasomat_test(NAME lx_gif_peer_tests AREA controls.lx.gif
      SOURCES ${CMAKE_CURRENT_LIST_DIR}/lx_gif_peer_test.cpp
      LIBS controls_lx_gif_codec ${GIFLIB_LIBRARY})
    target_include_directories(lx_gif_peer_tests PRIVATE ${GIFLIB_INCLUDE_DIR})
  endif()
endif()

# The picture class and the animator (Windows flavour).
if(KASOMAT_WIN32)
  kasomat_test(NAME lx_gif_tests AREA controls.lx.gif
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/lx_gif_image_test.cpp ${CMAKE_CURRENT_LIST_DIR}/lx_gif_animator_test.cpp
    LIBS controls_lx_gif)
endif()

# The about box's banner and animation on a form, photographed under Xvfb.
if(KASOMAT_WIN32)
  add_executable(lx_gif_screenshot WIN32 ${CMAKE_CURRENT_LIST_DIR}/lx_gif_screenshot.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/lx_gif_screenshot.rc)
  target_link_libraries(lx_gif_screenshot PRIVATE controls_lx_gif platform_stdctrls)
  kasomat_script_test(NAME controls.lx.gif.Screenshot XVFB
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/xvfb-session.sh ${CMAKE_BINARY_DIR}
            --shot ${CMAKE_BINARY_DIR}/screenshots/lx-gif.png --close "O programu"
            $<TARGET_FILE:lx_gif_screenshot>)
endif()
