# Tests and screenshots of the telephone book, area codes and address book. Included by this folder's
# CMakeLists.txt.
kasomat_test(NAME tools_contact_search_tests AREA tools SOURCES ${CMAKE_CURRENT_LIST_DIR}/contact_search_test.cpp
  LIBS tools_contact_search kasomat_install_layout)
if(KASOMAT_WIN32)
  kasomat_test(NAME tools_contact_windows_tests AREA tools SOURCES ${CMAKE_CURRENT_LIST_DIR}/contact_windows_test.cpp
    LIBS tools_contacts kasomat_install_layout)
endif()
