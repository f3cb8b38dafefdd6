# Pickers: the calculator engine and the calendar arithmetic (portable), and under Windows the calculator panel,
# the calendar grid, their pop-ups, the date dialog, and the combo and date edits that open them.
set(_lx_pickers_sources ${CMAKE_CURRENT_LIST_DIR}/lx_calc_engine.cpp ${CMAKE_CURRENT_LIST_DIR}/lx_calendar_logic.cpp)
add_library(controls_lx_pickers STATIC ${_lx_pickers_sources})
target_link_libraries(controls_lx_pickers PUBLIC controls_lx platform_rtl)
if(KASOMAT_WIN32)
  target_sources(controls_lx_pickers PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/lx_popup_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lx_calculator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lx_calendar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lx_combo_edit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lx_date_edit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lx_date_dialog.cpp)
  target_link_libraries(controls_lx_pickers PUBLIC controls_lx_buttons platform_ui platform_services platform_grids)
endif()
