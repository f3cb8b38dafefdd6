# The calculator engine and the calendar arithmetic in both flavours; the panels, pop-ups and edits under Wine.
kasomat_test(NAME lx_pickers_tests AREA controls.lx SOURCES ${CMAKE_CURRENT_LIST_DIR}/lx_calc_engine_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/lx_calendar_logic_test.cpp
  LIBS controls_lx_pickers)
if(NOT KASOMAT_WIN32)
  return()
endif()
kasomat_test(NAME lx_pickers_window_tests AREA controls.lx SOURCES ${CMAKE_CURRENT_LIST_DIR}/lx_calculator_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lx_calendar_test.cpp
  LIBS controls_lx_pickers)
kasomat_test(NAME lx_date_edit_tests AREA controls.lx SOURCES ${CMAKE_CURRENT_LIST_DIR}/lx_date_edit_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lx_date_dialog_test.cpp
  LIBS controls_lx_pickers)

# A calculator edit with its open calculator, the calculator's dialog layout, a panel in error, a date edit with
# its open calendar and the glyph kinds; and the date dialog opened from a date edit. Photographed under Xvfb.
add_executable(lx_pickers_screenshot WIN32 ${CMAKE_CURRENT_LIST_DIR}/lx_pickers_screenshot.cpp)
target_link_libraries(lx_pickers_screenshot PRIVATE controls_lx_pickers controls_lx_edits)
kasomat_script_test(NAME controls.lx.PickersScreenshot XVFB
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/xvfb-session.sh ${CMAKE_BINARY_DIR}
          --shot ${CMAKE_BINARY_DIR}/screenshots/lx-pickers.png --close "Kalkulačka a kalendář"
          $<TARGET_FILE:lx_pickers_screenshot>)
kasomat_script_test(NAME controls.lx.DateDialogScreenshot XVFB
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/xvfb-session.sh ${CMAKE_BINARY_DIR}
          --shot ${CMAKE_BINARY_DIR}/screenshots/lx-date-dialog.png --close "Vybrat datum"
          $<TARGET_FILE:lx_pickers_screenshot> dialog)
