# The telephone book, area codes and address book windows (with their form data) and their search.
# Included by this folder's CMakeLists.txt before its Windows-only part.

# The search is portable code, built in both flavours.
add_library(tools_contact_search STATIC ${CMAKE_CURRENT_LIST_DIR}/contact_search.cpp)
target_link_libraries(tools_contact_search PUBLIC platform_db)

if(KASOMAT_WIN32)
  add_library(tools_contacts_resources OBJECT ${CMAKE_CURRENT_LIST_DIR}/phone_book.rc)
  set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/phone_book.rc APPEND PROPERTY OBJECT_DEPENDS
    ${CMAKE_CURRENT_LIST_DIR}/phone_book_window.form ${CMAKE_CURRENT_LIST_DIR}/phone_book_editor.form
    ${CMAKE_CURRENT_LIST_DIR}/area_codes_window.form ${CMAKE_CURRENT_LIST_DIR}/address_book_window.form
    ${CMAKE_CURRENT_LIST_DIR}/address_book_editor.form)
  target_include_directories(tools_contacts_resources PRIVATE ${CMAKE_CURRENT_LIST_DIR})

  add_library(tools_contacts STATIC
    ${CMAKE_CURRENT_LIST_DIR}/phone_book_window.cpp ${CMAKE_CURRENT_LIST_DIR}/phone_book_editor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/area_codes_window.cpp ${CMAKE_CURRENT_LIST_DIR}/address_book_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/address_book_editor.cpp ${CMAKE_CURRENT_LIST_DIR}/contact_editor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/contact_window_parts.cpp)
  target_link_libraries(tools_contacts PUBLIC tools_contact_search tools_modules controls_zkv_question_box controls_lx
                        controls_lx_edits controls_lx_placement controls_zkv controls_zkv_edits controls_zkv_navigator controls_misc platform_ui platform_db
                        platform_dbctrls platform_services)
  # Every executable that links the windows gets their form data.
  target_sources(tools_contacts INTERFACE $<TARGET_OBJECTS:tools_contacts_resources>)
endif()
