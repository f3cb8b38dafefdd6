# Tests of the spin edit (Windows flavour only).
if(NOT KASOMAT_WIN32)
  return()
endif()
kasomat_test(NAME lx_edits_tests AREA controls.lx
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/lx_spin_edit_test.cpp
  LIBS controls_lx_edits)
