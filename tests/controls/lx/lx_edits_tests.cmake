# Tests of the spin edit, the switch, the colour combo box and the number, currency and calculator edits
# (Windows flavour only).
if(NOT KASOMAT_WIN32)
  return()
endif()
kasomat_test(NAME lx_edits_tests AREA controls.lx
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/lx_spin_edit_test.cpp ${CMAKE_CURRENT_LIST_DIR}/lx_switch_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/lx_color_combo_test.cpp ${CMAKE_CURRENT_LIST_DIR}/lx_num_edit_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/lx_edits_formdata_test.cpp ${CMAKE_CURRENT_LIST_DIR}/lx_calc_edit_test.cpp
  LIBS controls_lx_edits)

# The edits with Czech amounts, switches and colour combo boxes, photographed under Xvfb.
add_executable(lx_edits_screenshot WIN32 ${CMAKE_CURRENT_LIST_DIR}/lx_edits_screenshot.cpp)
target_link_libraries(lx_edits_screenshot PRIVATE controls_lx_edits)
kasomat_script_test(NAME controls.lx.EditsScreenshot XVFB
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/xvfb-session.sh ${CMAKE_BINARY_DIR}
          --shot ${CMAKE_BINARY_DIR}/screenshots/lx-edits.png --close "Částky a přepínače"
          $<TARGET_FILE:lx_edits_screenshot>)
