# Tests of the shadow label, the speed button and the image pop-up menu (Windows flavour only).
if(NOT KASOMAT_WIN32)
  return()
endif()
kasomat_test(NAME lx_buttons_tests AREA controls.lx
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/lx_label_test.cpp ${CMAKE_CURRENT_LIST_DIR}/lx_speed_button_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/lx_popup_menu_test.cpp
  LIBS controls_lx_buttons)

# Labels and speed buttons, and an open image pop-up menu with its sub-menu, photographed under Xvfb.
add_executable(lx_buttons_screenshot WIN32 ${CMAKE_CURRENT_LIST_DIR}/lx_buttons_screenshot.cpp)
target_link_libraries(lx_buttons_screenshot PRIVATE controls_lx_buttons)
kasomat_script_test(NAME controls.lx.ButtonsScreenshot XVFB
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/xvfb-session.sh ${CMAKE_BINARY_DIR}
          --shot ${CMAKE_BINARY_DIR}/screenshots/lx-labels-buttons.png --close "Popisky a tlačítka"
          $<TARGET_FILE:lx_buttons_screenshot>)
add_executable(lx_popup_menu_screenshot WIN32 ${CMAKE_CURRENT_LIST_DIR}/lx_popup_menu_screenshot.cpp)
target_link_libraries(lx_popup_menu_screenshot PRIVATE controls_lx_buttons)
kasomat_script_test(NAME controls.lx.PopupMenuScreenshot XVFB
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/xvfb-session.sh ${CMAKE_BINARY_DIR}
          --shot ${CMAKE_BINARY_DIR}/screenshots/lx-popup-menu.png --close "Nabídka s obrázky"
          $<TARGET_FILE:lx_popup_menu_screenshot>)
