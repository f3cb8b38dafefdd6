# Modules and windows of the ledger that are created at start-up and filled in by later steps:
# item names, stock texts and their window. Included by this folder's CMakeLists.txt.
add_library(ledger_modules_resources OBJECT ${CMAKE_CURRENT_LIST_DIR}/ledger_modules.rc)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/ledger_modules.rc APPEND PROPERTY OBJECT_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/item_names_module.form ${CMAKE_CURRENT_LIST_DIR}/stock_texts_module.form
  ${CMAKE_CURRENT_LIST_DIR}/stock_texts_window.form
  ${CMAKE_CURRENT_LIST_DIR}/item_names_window.form)
target_include_directories(ledger_modules_resources PRIVATE ${CMAKE_CURRENT_LIST_DIR})

add_library(ledger_modules STATIC
  ${CMAKE_CURRENT_LIST_DIR}/item_names_module.cpp ${CMAKE_CURRENT_LIST_DIR}/stock_texts_module.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stock_texts_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/item_names_window.cpp)
target_link_libraries(ledger_modules PUBLIC controls_zkv_question_box controls_lx controls_lx_buttons controls_zkv controls_zkv_edits platform_ui platform_db)
# Every executable that links the modules gets their form data.
target_sources(ledger_modules INTERFACE $<TARGET_OBJECTS:ledger_modules_resources>)
