# Standard controls: the mask engine, edits, buttons, check and radio buttons, lists, combo boxes, form data.
kasomat_test(NAME stdctrls_tests AREA platform.controls
  SOURCES stdctrls_mask_test.cpp stdctrls_edit_test.cpp stdctrls_buttons_test.cpp stdctrls_lists_test.cpp
  stdctrls_formdata_test.cpp
  LIBS platform_stdctrls)

# A form with every standard control, photographed under Xvfb.
add_executable(stdctrls_screenshot WIN32 stdctrls_screenshot_main.cpp)
target_link_libraries(stdctrls_screenshot PRIVATE platform_stdctrls)
kasomat_script_test(NAME platform.controls.StdScreenshot XVFB
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/xvfb-session.sh ${CMAKE_BINARY_DIR}
          --shot ${CMAKE_BINARY_DIR}/screenshots/standard-controls.png --close "Standardní prvky"
          $<TARGET_FILE:stdctrls_screenshot>)
