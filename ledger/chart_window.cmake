# The chart window and its special functions (with their form data). Included by this folder's CMakeLists.txt.
add_library(ledger_chart_resources OBJECT ${CMAKE_CURRENT_LIST_DIR}/chart_window.rc)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/chart_window.rc APPEND PROPERTY OBJECT_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/chart_window.form ${CMAKE_CURRENT_LIST_DIR}/chart_window_spec.form
  ${CMAKE_SOURCE_DIR}/resources/chart/chart_menu.bmp)
target_include_directories(ledger_chart_resources PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_SOURCE_DIR}/resources/chart)

add_library(ledger_chart STATIC ${CMAKE_CURRENT_LIST_DIR}/chart_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chart_window_spec.cpp)
target_link_libraries(ledger_chart PUBLIC ledger platform_chart controls_lx controls_lx_buttons controls_lx_edits
  controls_lx_pickers controls_lx_placement controls_zkv controls_misc platform_ui platform_db)
target_sources(ledger_chart INTERFACE $<TARGET_OBJECTS:ledger_chart_resources>)
