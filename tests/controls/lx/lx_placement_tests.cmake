# Tests of form placement, the tray icon with its icon list, and the application's events (Windows only).
if(NOT KASOMAT_WIN32)
  return()
endif()
kasomat_test(NAME lx_placement_tests AREA controls.lx
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/lx_placement_test.cpp ${CMAKE_CURRENT_LIST_DIR}/lx_tray_icon_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/lx_app_events_test.cpp
  LIBS controls_lx_placement)
