# The program's yes/no question box with its form data. Included by this folder's CMakeLists.txt.
add_library(ledger_question_box_resources OBJECT ${CMAKE_CURRENT_LIST_DIR}/question_box.rc)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/question_box.rc APPEND PROPERTY OBJECT_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/question_box.form)
target_include_directories(ledger_question_box_resources PRIVATE ${CMAKE_CURRENT_LIST_DIR})

add_library(ledger_question_box STATIC ${CMAKE_CURRENT_LIST_DIR}/question_box.cpp)
target_link_libraries(ledger_question_box PUBLIC controls_zkv platform_ui)
# Every executable that links the box gets its form data.
target_sources(ledger_question_box INTERFACE $<TARGET_OBJECTS:ledger_question_box_resources>)
