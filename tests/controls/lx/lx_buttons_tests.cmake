# Tests of the shadow label, the speed button and the image pop-up menu (Windows flavour only).
if(NOT KASOMAT_WIN32)
  return()
endif()
kasomat_test(NAME lx_buttons_tests AREA controls.lx
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/lx_label_test.cpp ${CMAKE_CURRENT_LIST_DIR}/lx_speed_button_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/lx_popup_menu_test.cpp
  LIBS controls_lx_buttons)
