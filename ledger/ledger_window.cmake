# The ledger window with its form data, its commands and the insert wizard it opens. Included by this folder's
# CMakeLists.txt.
add_library(ledger_window_resources OBJECT ${CMAKE_CURRENT_LIST_DIR}/ledger_window.rc)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/ledger_window.rc APPEND PROPERTY OBJECT_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/ledger_window.form ${CMAKE_CURRENT_LIST_DIR}/insert_wizard.form)
target_include_directories(ledger_window_resources PRIVATE ${CMAKE_CURRENT_LIST_DIR})

add_library(ledger_window STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ledger_window.cpp ${CMAKE_CURRENT_LIST_DIR}/ledger_window_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ledger_window_rules.cpp ${CMAKE_CURRENT_LIST_DIR}/ledger_window_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ledger_ops.cpp ${CMAKE_CURRENT_LIST_DIR}/insert_wizard.cpp)
target_link_libraries(ledger_window PUBLIC ledger ledger_modules controls_lx controls_lx_buttons controls_lx_placement
                      controls_lx_timer controls_lx_edits controls_lx_pickers controls_zkv controls_zkv_indicators
                      controls_zkv_navigator controls_misc platform_ui platform_db)
# The payment and date questions; the dialogs over the current row, the search and the HTML table writer.
target_link_libraries(ledger_window PUBLIC controls_zkv_question_box ledger_dialogs ledger_html)
# The bank statement import its menus offer.
target_link_libraries(ledger_window PUBLIC ledger_import_ui)
target_sources(ledger_window INTERFACE $<TARGET_OBJECTS:ledger_window_resources>)
include(${CMAKE_CURRENT_LIST_DIR}/ledger_window_glyphs.cmake)
