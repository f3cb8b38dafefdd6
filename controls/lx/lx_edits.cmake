# Spin edit with its diagonal button, switch, colour combo box, number, currency and calculator edits (Windows
# flavour only). The number edits stand on the combo edit and the calculator of the pickers.
if(NOT KASOMAT_WIN32)
  return()
endif()
add_library(controls_lx_edits STATIC
  ${CMAKE_CURRENT_LIST_DIR}/lx_spin_edit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lx_switch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lx_color_combo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lx_num_edit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lx_calc_edit.cpp)
target_link_libraries(controls_lx_edits PUBLIC controls_lx controls_lx_pickers platform_ui platform_classes
  platform_rtl)
