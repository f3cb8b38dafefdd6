# Tests of the spin edit, the switch and the colour combo box (Windows flavour only).
if(NOT KASOMAT_WIN32)
  return()
endif()
kasomat_test(NAME lx_edits_tests AREA controls.lx
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/lx_spin_edit_test.cpp ${CMAKE_CURRENT_LIST_DIR}/lx_switch_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/lx_color_combo_test.cpp ${CMAKE_CURRENT_LIST_DIR}/lx_num_edit_test.cpp
  LIBS controls_lx_edits)
