# Tests of the threaded timer and the clock panel (Windows flavour only).
if(NOT KASOMAT_WIN32)
  return()
endif()
kasomat_test(NAME lx_timer_tests AREA controls.lx
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/lx_timer_test.cpp ${CMAKE_CURRENT_LIST_DIR}/lx_clock_test.cpp
  LIBS controls_lx_timer)

# An analog and a digital clock, photographed under Xvfb.
add_executable(lx_clock_screenshot WIN32 ${CMAKE_CURRENT_LIST_DIR}/lx_clock_screenshot.cpp)
target_link_libraries(lx_clock_screenshot PRIVATE controls_lx_timer)
kasomat_script_test(NAME controls.lx.ClockScreenshot XVFB
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/xvfb-session.sh ${CMAKE_BINARY_DIR}
          --shot ${CMAKE_BINARY_DIR}/screenshots/lx-clocks.png --close Hodiny
          $<TARGET_FILE:lx_clock_screenshot>)
