# The GIF animator (Windows flavour); the GIF codec and picture are tested in tests/platform/graphics.
if(KASOMAT_WIN32)
  kasomat_test(NAME lx_gif_tests AREA controls.lx.gif
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/lx_gif_animator_test.cpp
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
