# The calculator engine in both flavours.
kasomat_test(NAME lx_pickers_tests AREA controls.lx SOURCES ${CMAKE_CURRENT_LIST_DIR}/lx_calc_engine_test.cpp
  LIBS controls_lx_pickers)
if(KASOMAT_WIN32)
  kasomat_test(NAME lx_calculator_tests AREA controls.lx SOURCES ${CMAKE_CURRENT_LIST_DIR}/lx_calculator_test.cpp
    LIBS controls_lx_pickers)
endif()
