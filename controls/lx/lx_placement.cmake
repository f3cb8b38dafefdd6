# Form placement, the tray icon with its icon list, and the application's events (Windows flavour only).
if(NOT KASOMAT_WIN32)
  return()
endif()
add_library(controls_lx_placement STATIC
  ${CMAKE_CURRENT_LIST_DIR}/lx_placement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lx_icon_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lx_tray_icon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lx_app_events.cpp)
target_link_libraries(controls_lx_placement PUBLIC controls_lx platform_controls platform_services platform_classes
  platform_rtl)
