# The ledger window's dialogs and its search, with their form data. Included by this folder's CMakeLists.txt.
set(_ledger_dialog_forms delete supplement hidden default_supplement replace)
list(TRANSFORM _ledger_dialog_forms PREPEND ${CMAKE_CURRENT_LIST_DIR}/ledger_dialogs_)
list(TRANSFORM _ledger_dialog_forms APPEND .form)
add_library(ledger_dialogs_resources OBJECT ${CMAKE_CURRENT_LIST_DIR}/ledger_dialogs.rc)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/ledger_dialogs.rc APPEND PROPERTY OBJECT_DEPENDS
  ${_ledger_dialog_forms} ${CMAKE_CURRENT_LIST_DIR}/ledger_search.form)
target_include_directories(ledger_dialogs_resources PRIVATE ${CMAKE_CURRENT_LIST_DIR})

add_library(ledger_dialogs STATIC ${CMAKE_CURRENT_LIST_DIR}/ledger_dialogs.cpp ${CMAKE_CURRENT_LIST_DIR}/ledger_search.cpp)
target_link_libraries(ledger_dialogs PUBLIC ledger controls_lx controls_lx_buttons controls_lx_edits controls_zkv controls_zkv_db_label controls_misc platform_ui platform_db
  controls_lx_placement)
# Every executable that links the dialogs gets their form data.
target_sources(ledger_dialogs INTERFACE $<TARGET_OBJECTS:ledger_dialogs_resources>)
