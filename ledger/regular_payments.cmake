# The regular payments editor with its form data. Included by this folder's CMakeLists.txt.
add_library(ledger_regular_payments_resources OBJECT ${CMAKE_CURRENT_LIST_DIR}/regular_payments.rc)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/regular_payments.rc APPEND PROPERTY OBJECT_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/regular_payments.form)
target_include_directories(ledger_regular_payments_resources PRIVATE ${CMAKE_CURRENT_LIST_DIR})

add_library(ledger_regular_payments STATIC ${CMAKE_CURRENT_LIST_DIR}/regular_payments.cpp)
target_link_libraries(ledger_regular_payments PUBLIC controls_zkv_question_box ledger_modules controls_lx controls_lx_buttons controls_zkv
  controls_zkv_navigator
  platform_ui platform_dbctrls platform_db)
# Every executable that links the editor gets its form data.
target_sources(ledger_regular_payments INTERFACE $<TARGET_OBJECTS:ledger_regular_payments_resources>)
