# Tests of form placement, the tray icon with its icon list, and the application's events (Windows only).
if(NOT KASOMAT_WIN32)
  return()
endif()
kasomat_test(NAME lx_placement_tests AREA controls.lx
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/lx_placement_test.cpp ${CMAKE_CURRENT_LIST_DIR}/lx_tray_icon_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/lx_app_events_test.cpp
  LIBS controls_lx_placement)

# A real tray icon in Wine's desktop, added and removed through the system's shell, photographed under Xvfb.
add_executable(lx_tray_screenshot WIN32 ${CMAKE_CURRENT_LIST_DIR}/lx_tray_screenshot.cpp)
target_link_libraries(lx_tray_screenshot PRIVATE controls_lx_placement)
kasomat_script_test(NAME controls.lx.TrayIconScreenshot XVFB
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/xvfb-session.sh ${CMAKE_BINARY_DIR}
          --shot ${CMAKE_BINARY_DIR}/screenshots/lx-tray-icon.png --close "Ikona v oznamovací oblasti"
          $<TARGET_FILE:lx_tray_screenshot>)
