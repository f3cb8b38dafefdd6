# Tests and screenshots of the telephone book, area codes and address book. Included by this folder's
# CMakeLists.txt.
kasomat_test(NAME tools_contact_search_tests AREA tools SOURCES ${CMAKE_CURRENT_LIST_DIR}/contact_search_test.cpp
  LIBS tools_contact_search kasomat_install_layout)
if(KASOMAT_WIN32)
  kasomat_test(NAME tools_contact_windows_tests AREA tools SOURCES ${CMAKE_CURRENT_LIST_DIR}/contact_windows_test.cpp
    LIBS tools_contacts kasomat_install_layout)
endif()

if(KASOMAT_WIN32)
  # The telephone book after a search, the address book, the area codes after a search and the two editors,
  # under Xvfb.
  add_executable(tools_contacts_screenshot WIN32 ${CMAKE_CURRENT_LIST_DIR}/contacts_screenshot_main.cpp)
  target_link_libraries(tools_contacts_screenshot PRIVATE tools_contacts kasomat_install_layout)
  foreach(shot IN ITEMS phone-book address-book area-codes phone-editor address-editor)
    if(shot STREQUAL "phone-book")
      set(title "Databáze telefonního seznamu")
    elseif(shot STREQUAL "address-book")
      set(title "Adresy")
    elseif(shot STREQUAL "phone-editor")
      set(title "Upravení/Přidání telefonního záznamu")
    elseif(shot STREQUAL "address-editor")
      set(title "Editor Adres")
    else()
      set(title "Předvolby telefonních čísel pro Českou Republiku")
    endif()
    kasomat_script_test(NAME tools.Screenshot.${shot} XVFB
      COMMAND ${CMAKE_SOURCE_DIR}/scripts/xvfb-session.sh ${CMAKE_BINARY_DIR}
              --shot ${CMAKE_BINARY_DIR}/screenshots/tools-${shot}.png --close ${title}
              $<TARGET_FILE:tools_contacts_screenshot> ${shot})
  endforeach()
endif()

if(KASOMAT_WIN32)
  # The main window's openers of the three windows.
  kasomat_test(NAME tools_contact_openers_tests AREA tools SOURCES ${CMAKE_CURRENT_LIST_DIR}/contact_openers_test.cpp
    LIBS shell_forms kasomat_install_layout)
endif()

if(KASOMAT_WIN32)
  # The three windows opened from the started program: their lists, search controls and editors.
  kasomat_test(NAME tools_contact_books_tests AREA tools SOURCES ${CMAKE_CURRENT_LIST_DIR}/contact_books_test.cpp
    LIBS shell_forms kasomat_install_layout)
endif()
