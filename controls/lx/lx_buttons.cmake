# The shadow label, the speed button with its glyph cache and the image pop-up menu (Windows flavour only).
if(NOT KASOMAT_WIN32)
  return()
endif()
add_library(controls_lx_buttons STATIC
  ${CMAKE_CURRENT_LIST_DIR}/lx_button_paint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lx_label.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lx_speed_button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lx_popup_menu.cpp)
target_link_libraries(controls_lx_buttons PUBLIC controls_lx platform_ui platform_classes platform_rtl
                      comctl32 msimg32)
